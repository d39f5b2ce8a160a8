/*
 * Passes a tap on to onTapped while the component is running.
 */
#include "interaction/TapTrigger.h"

void TapTrigger::OnPointerTapped(const engine::PointerEvent& /*event*/) {
    if (IsRunning()) onTapped.Invoke();
}

TQ_REGISTER_COMPONENT(TapTrigger, engine::Component) { type.Field("onTapped", &TapTrigger::onTapped); }
