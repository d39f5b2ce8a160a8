#pragma once
// A two-state switch: Switch() flips it, Switch(bool) sets it, each firing
// onTurnOn or onTurnOff; while IsWorking is false every request is dropped.
// Switch(bool) fires only on a change unless invokeRepeat, and its listeners
// still read the old state. Answers a cutscene's condition with IsOn. On an
// interactive object it also marks that object as a switch a Slave operates.
#include "commands/ICommandCondition.h"
#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"

class SwitchTrigger : public engine::Component, public ICommandCondition {
    TQ_REFLECT(SwitchTrigger)
public:
    void Switch();
    void Switch(bool on);
    bool IsConditionSatisfied() override { return isOn; }

    bool IsWorking() const { return isWorking; }
    void IsWorking(bool value) { isWorking = value; }
    bool IsOn() const { return isOn; }
    // Fires nothing.
    void IsOn(bool value) { isOn = value; }

    engine::DesignerEvent<> onTurnOn;
    engine::DesignerEvent<> onTurnOff;
    // The state on the first frame, set without events.
    bool startOn = false;
    bool isWorking = true;
    bool invokeRepeat = false;
    bool isOn = false;

protected:
    void OnFirstFrame() override;
};
