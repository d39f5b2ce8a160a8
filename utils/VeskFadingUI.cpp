/*
 * Runs one colour lerp at a time over a list of graphics. The fade and lerp methods fill
 * startColor and endColor, set timer and transitionTime to the same length and store one callback;
 * OnFrame then counts timer down and writes the mixed colours. Starting another lerp replaces the
 * callback, so the earlier one is not called. The colour lists go by index with graphics.
 */
#include "utils/VeskFadingUI.h"

#include <algorithm>
#include <utility>

#include "engine/object/EngineContext.h"

namespace VeskUtils {

void VeskFadingUI::OnCreated() {
    defaultColor = CurrentColors();
    // Colours the file does not give are the designed ones, so that a lerp
    // started before any fade leaves those graphics as they are.
    for (std::vector<engine::Color>* colors : {&startColor, &endColor})
        for (std::size_t i = colors->size(); i < defaultColor.size(); ++i) colors->push_back(defaultColor[i]);
}

void VeskFadingUI::OnFrame() {
    if (timer <= 0) return;
    // With 1 s and frames of 0.25 s the values of t are 0, 0.25 and 0.5; the fourth frame computes
    // 0.75, but its timer reaches 0 and t = 1 overwrites that.
    SetColorAllLerp(1 - timer / transitionTime);
    timer -= GetEngine().Clock().DeltaTime();
    if (timer > 0) return;
    timer = 0;
    SetColorAllLerp(1);
    // Taken out first: the callback may start the next lerp with its own.
    Callback finished = std::exchange(onLerpFinished, nullptr);
    if (finished) finished();
}

// A graphic at alpha 0.4 drops to 0 at once, since BeginLerp applies the start colours, and then
// rises to its designed alpha.
void VeskFadingUI::FadeIn(float intime, Callback onFishied) {
    startColor = Transparent(CurrentColors());
    endColor = defaultColor;
    BeginLerp(intime, std::move(onFishied));
}

// Starts from the colours as they are, so a fade-in cut short at alpha 0.4 goes from 0.4 down to
// 0.
void VeskFadingUI::FadeOut(float outtime, Callback onFishied) {
    startColor = CurrentColors();
    endColor = Transparent(startColor);
    BeginLerp(outtime, std::move(onFishied));
}

void VeskFadingUI::FadeOut(float outTime) { FadeOut(outTime, nullptr); }

void VeskFadingUI::FadeInOut(float inTime, float stayTime, float outTime, Callback onFinished) {
    // The callbacks live in onLerpFinished and run from this component's own
    // frame step, so `this` is alive whenever they run.
    FadeIn(inTime, [this, stayTime, outTime, onFinished = std::move(onFinished)]() mutable {
        // endColor still holds the designed colours just reached, so both ends are equal and the
        // lerp is a mere wait; stayTime must be above 0 for FadeOut to follow.
        startColor = CurrentColors();
        StartLerp(stayTime, [this, outTime, onFinished = std::move(onFinished)]() mutable {
            FadeOut(outTime, std::move(onFinished));
        });
    });
}

void VeskFadingUI::StartLerp(float time, Callback onFinished) { BeginLerp(time, std::move(onFinished)); }

void VeskFadingUI::StartLerpFromTo(engine::Color from, engine::Color to, float time, Callback onFinished) {
    StartLerpFromTo(std::vector<engine::Color>(graphics.size(), from), std::vector<engine::Color>(graphics.size(), to),
                    time, std::move(onFinished));
}

void VeskFadingUI::StartLerpFromTo(std::vector<engine::Color> from, std::vector<engine::Color> to, float time,
                                   Callback onFinished) {
    startColor = std::move(from);
    endColor = std::move(to);
    timer = time;
    transitionTime = time;
    onLerpFinished = std::move(onFinished);
}

void VeskFadingUI::SetColorAll(engine::Color color) {
    for (const engine::Ref<engine::Graphic>& graphic : graphics)
        if (graphic) graphic->color = color;
}

void VeskFadingUI::SetColorAllLerp(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The shortest list sets the limit: with 3 graphics and 2 start colours, graphic 2 keeps its
    // colour.
    const std::size_t count = std::min({graphics.size(), startColor.size(), endColor.size()});
    for (std::size_t i = 0; i < count; ++i)
        if (engine::Graphic* graphic = graphics[i].Get())
            graphic->color = engine::Color::Lerp(startColor[i], endColor[i], t);
}

void VeskFadingUI::ResetTimer() {
    timer = 0;
    // Clearing the callback also drops the stages of a FadeInOut that are still to come.
    onLerpFinished = nullptr;
}

std::vector<engine::Color> VeskFadingUI::CurrentColors() const {
    std::vector<engine::Color> colors;
    colors.reserve(graphics.size());
    // A graphic that is gone still gets an entry, so index i means the same graphic in the colour
    // lists.
    for (const engine::Ref<engine::Graphic>& graphic : graphics)
        colors.push_back(graphic ? graphic->color : engine::Color::Clear());
    return colors;
}

std::vector<engine::Color> VeskFadingUI::Transparent(std::vector<engine::Color> colors) {
    for (engine::Color& color : colors) color.a = 0;
    return colors;
}

void VeskFadingUI::BeginLerp(float time, Callback onFinished) {
    timer = time;
    transitionTime = time;
    onLerpFinished = std::move(onFinished);
    SetColorAllLerp(0);
}

TQ_REGISTER_COMPONENT(VeskFadingUI, engine::Component) {
    type.Field("graphics", &VeskFadingUI::graphics);
    type.Field("endColor", &VeskFadingUI::endColor);
    type.Field("startColor", &VeskFadingUI::startColor);
    type.Field("defaultColor", &VeskFadingUI::defaultColor);
    type.Field("timer", &VeskFadingUI::timer);
    type.Field("transitionTime", &VeskFadingUI::transitionTime);
    type.Operation("FadeIn", +[](VeskFadingUI& self, float intime) { self.FadeIn(intime); });
    // The cast picks the overload without a callback.
    type.Operation("FadeOut", static_cast<void (VeskFadingUI::*)(float)>(&VeskFadingUI::FadeOut));
    type.Operation("StartLerp", +[](VeskFadingUI& self, float time) { self.StartLerp(time); });
    type.Operation("SetColorAllLerp", &VeskFadingUI::SetColorAllLerp);
    type.Operation("ResetTimer", &VeskFadingUI::ResetTimer);
    type.Property("GraphicCount", &VeskFadingUI::GraphicCount);
}

}  // namespace VeskUtils
