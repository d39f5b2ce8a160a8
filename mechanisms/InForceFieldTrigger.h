#pragma once
// Turns entering and leaving the range of the force field in control into
// designer events. Derived components hook OnInRangeInner/OnOutOfRangeInner.
#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"
#include "interaction/IForceFieldEffectable.h"

class InForceFieldTrigger : public engine::Component, public IForceFieldEffectable {
    TQ_REFLECT(InForceFieldTrigger)
public:
    bool InRange() const override { return inRange; }
    // A write of the current value does nothing.
    void InRange(bool value) override;

    void OnInRange();
    void OnOutOfRange();

    engine::DesignerEvent<> onInRange;
    engine::DesignerEvent<> onOutOfRange;

protected:
    virtual void OnInRangeInner() {}
    virtual void OnOutOfRangeInner() {}

private:
    bool inRange = false;
};
