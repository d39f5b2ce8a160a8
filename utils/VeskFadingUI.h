#pragma once
// Moves the colours of a set of UI graphics from one colour set to another
// over a given time, one frame at a time, then calls back once. The screen
// mask of scene changes is one; cutscene fades use the same mask.
//
// The first frame of a lerp shows the start colours, the frame in which the
// time runs out shows the end colours exactly and calls back. A lerp of 0 s
// or less never runs (the start colours stay, no callback); while the
// component is disabled a started lerp is frozen.
#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace VeskUtils {

class VeskFadingUI : public engine::Component {
    TQ_REFLECT(VeskFadingUI)
public:
    using Callback = std::function<void()>;

    // The graphics' current colours with alpha 0 to their designed colours.
    void FadeIn(float intime, Callback onFishied = {});
    // The graphics' current colours to the same colours with alpha 0.
    void FadeOut(float outtime, Callback onFishied);
    void FadeOut(float outTime);
    // FadeIn, then the colours hold for stayTime, then FadeOut.
    void FadeInOut(float inTime, float stayTime, float outTime, Callback onFinished = {});
    // Restarts a lerp between the current start and end colours; applies its start now.
    void StartLerp(float time, Callback onFinished = {});
    // Every graphic from `from` to `to`; the start shows on the next frame.
    void StartLerpFromTo(engine::Color from, engine::Color to, float time, Callback onFinished = {});
    // One colour per graphic in each list.
    void StartLerpFromTo(std::vector<engine::Color> from, std::vector<engine::Color> to, float time,
                         Callback onFinished = {});

    void SetColorAll(engine::Color color);
    // Graphic i to the mix of startColor[i] and endColor[i] at t, clamped to [0, 1].
    void SetColorAllLerp(float t);
    // Stops the current lerp where it is, without calling back.
    void ResetTimer();

    int GraphicCount() const { return static_cast<int>(graphics.size()); }

    std::vector<engine::Ref<engine::Graphic>> graphics;
    std::vector<engine::Color> endColor;
    std::vector<engine::Color> startColor;
    // The graphics' colours as designed, taken when the component is created.
    std::vector<engine::Color> defaultColor;
    // Seconds left of the current lerp; 0 is idle.
    float timer = 0;
    float transitionTime = 1;
    Callback onLerpFinished;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    std::vector<engine::Color> CurrentColors() const;
    static std::vector<engine::Color> Transparent(std::vector<engine::Color> colors);
    void BeginLerp(float time, Callback onFinished);
};

}  // namespace VeskUtils
