/*
 * Drives one material parameter between two values, either from a timed routine or directly.
 * StartBlink sets isBlinking and launches BlinkCycle, which reads the flag before each cycle; the
 * other operations clear the flag and write the value at once.
 */
#include "interaction/HighlightBlink.h"

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

void HighlightBlink::OnFirstFrame() {
    if (auto* renderer = Object().FindComponent<engine::SpriteRenderer>()) _material = renderer->GetMaterial();
}

void HighlightBlink::StartBlink() {
    isBlinking = true;
    engine::StartRoutine(*this, BlinkCycle(frequency));
}

void HighlightBlink::StopBink() {
    isBlinking = false;
    SetHighlight(kHighlightOff);
}

void HighlightBlink::StayHighlighted() {
    engine::Log::Info("stay");
    isBlinking = false;
    SetHighlight(kHighlightOn);
}

void HighlightBlink::StayUnhighlited() {
    isBlinking = false;
    SetHighlight(kHighlightOff);
}

// A cycle starts with a wait: at a frequency of 0.5 the highlight comes on after 0.5 s and goes
// off after 1 s, when isBlinking is read again.
engine::Routine HighlightBlink::BlinkCycle(float halfTime) {
    // Each pass is one cycle; the next one takes the frequency of its own start.
    while (isBlinking) {
        co_await engine::WaitSeconds(halfTime);
        SetHighlight(kHighlightOn);
        co_await engine::WaitSeconds(halfTime);
        SetHighlight(kHighlightOff);
        halfTime = frequency;
    }
}

void HighlightBlink::SetHighlight(float value) {
    // Without a material, as before the first frame, the call does nothing, though isBlinking
    // still changes.
    if (_material) _material->SetFloat(engine::Material::kHighlightParameter, value);
}

TQ_REGISTER_COMPONENT(HighlightBlink, engine::Component) {
    type.Field("isBlinking", &HighlightBlink::isBlinking);
    type.Field("frequency", &HighlightBlink::frequency);
    type.Operation("StartBlink", &HighlightBlink::StartBlink);
    type.Operation("StopBink", &HighlightBlink::StopBink);
    type.Operation("StayHighlighted", &HighlightBlink::StayHighlighted);
    type.Operation("StayUnhighlited", &HighlightBlink::StayUnhighlited);
}
