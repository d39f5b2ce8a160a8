#pragma once
// Makes the object's sprite blink its highlight, or keep it on or off, when
// designer events say so. The highlight is the material parameter
// "_AlphaTreshold" of the object's own renderer instance (1 on, 0.1 off), so
// objects that share a material do not blink together.
//
// A blink cycle tests isBlinking only when it begins: stopping during a cycle
// lets that cycle finish (on at the end of its first half, off at the end of
// its second), and StartBlink during a cycle runs a second one beside it.
#include <memory>

#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/sched/Routine.h"

class HighlightBlink : public engine::Component {
    TQ_REFLECT(HighlightBlink)
public:
    static constexpr float kHighlightOn = 1.0f;
    static constexpr float kHighlightOff = 0.1f;

    void StartBlink();
    void StopBink();
    void StayHighlighted();
    void StayUnhighlited();

    bool isBlinking = false;
    // Length of each half of a cycle, seconds.
    float frequency = 0.5f;

protected:
    void OnFirstFrame() override;

private:
    engine::Routine BlinkCycle(float halfTime);
    void SetHighlight(float value);

    // The renderer's own instance, taken on the first frame; none without a
    // sprite renderer.
    std::shared_ptr<engine::Material> _material;
};
