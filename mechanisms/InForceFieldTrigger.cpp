/*
 * Turns a force field's range writes into events when the state really changes, running the inner
 * hook before the designer event.
 */
#include "mechanisms/InForceFieldTrigger.h"

void InForceFieldTrigger::InRange(bool value) {
    // A field writes true once per collider of an entering object, so with two colliders the
    // second write stops here.
    if (value == inRange) return;
    // Set first, so handlers read the new state.
    inRange = value;
    if (value)
        OnInRange();
    else
        OnOutOfRange();
}

void InForceFieldTrigger::OnInRange() {
    OnInRangeInner();
    onInRange.Invoke();
}

void InForceFieldTrigger::OnOutOfRange() {
    OnOutOfRangeInner();
    onOutOfRange.Invoke();
}

TQ_REGISTER_COMPONENT(InForceFieldTrigger, engine::Component) {
    type.Field("onInRange", &InForceFieldTrigger::onInRange);
    type.Field("onOutOfRange", &InForceFieldTrigger::onOutOfRange);
    type.Operation("InRange", static_cast<void (InForceFieldTrigger::*)(bool)>(&InForceFieldTrigger::InRange));
    type.Operation("OnInRange", &InForceFieldTrigger::OnInRange);
    type.Operation("OnOutOfRange", &InForceFieldTrigger::OnOutOfRange);
    type.Property("InRange", static_cast<bool (InForceFieldTrigger::*)() const>(&InForceFieldTrigger::InRange));
}
