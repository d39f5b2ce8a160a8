/*
 * Both Switch overloads change isOn and fire the matching event, but in opposite orders, which
 * decides what listeners read. IsOn(bool) bypasses the events and the isWorking test.
 */
#include "mechanisms/SwitchTrigger.h"

void SwitchTrigger::OnFirstFrame() { isOn = startOn; }

void SwitchTrigger::Switch() {
    if (!isWorking) return;
    // Flipped before the event, so listeners already read the new state.
    isOn = !isOn;
    if (isOn)
        onTurnOn.Invoke();
    else
        onTurnOff.Invoke();
}

void SwitchTrigger::Switch(bool on) {
    if (!isWorking) return;
    // Setting an already-on switch to on fires onTurnOn again only with invokeRepeat.
    if (on != isOn || invokeRepeat) {
        if (on)
            onTurnOn.Invoke();
        else
            onTurnOff.Invoke();
    }
    // Written after the event, so it replaces a state that a listener set meanwhile.
    isOn = on;
}

TQ_REGISTER_COMPONENT(SwitchTrigger, engine::Component) {
    using Self = SwitchTrigger;
    type.Field("onTurnOn", &Self::onTurnOn);
    type.Field("onTurnOff", &Self::onTurnOff);
    type.Field("startOn", &Self::startOn);
    type.Field("isWorking", &Self::isWorking);
    type.Field("invokeRepeat", &Self::invokeRepeat);
    type.Field("isOn", &Self::isOn);
    // The casts choose between overloads that share one name.
    type.Operation("Switch", static_cast<void (Self::*)()>(&Self::Switch));
    type.Operation("Switch", static_cast<void (Self::*)(bool)>(&Self::Switch));
    type.Operation("IsWorking", static_cast<void (Self::*)(bool)>(&Self::IsWorking));
    type.Operation("IsOn", static_cast<void (Self::*)(bool)>(&Self::IsOn));
    type.Property("IsWorking", static_cast<bool (Self::*)() const>(&Self::IsWorking));
    type.Property("IsOn", static_cast<bool (Self::*)() const>(&Self::IsOn));
}
