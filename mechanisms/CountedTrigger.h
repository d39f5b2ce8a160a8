#pragma once
// A counter that fires onTriggered when AddCount brings the count to
// requiredTriggerNum and onUntriggered when RemoveCount brings it below
// again; with allowRepeatTrigger at every such change, not only when the
// state changes. The flag is set before the event, so listeners read the new
// state. With clampTriggeredNumber every change that reaches those steps is
// clamped to 0 ... requiredTriggerNum, so a RemoveCount at 0 stays at 0;
// without it the count is unbounded both ways. Answers a cutscene's
// condition with Triggered.
#include <cstdint>

#include "commands/ICommandCondition.h"
#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"

class CountedTrigger : public engine::Component, public ICommandCondition {
    TQ_REFLECT(CountedTrigger)
public:
    void AddCount();
    void RemoveCount();
    bool IsConditionSatisfied() override { return triggered; }

    bool Triggered() const { return triggered; }
    void Triggered(bool value) { triggered = value; }
    std::int32_t CurrentTriggerNum() const { return currentTriggerNum; }

    std::int32_t requiredTriggerNum = 1;
    bool allowRepeatTrigger = false;
    bool clampTriggeredNumber = false;
    engine::DesignerEvent<> onTriggered;
    engine::DesignerEvent<> onUntriggered;

protected:
    // Hooks for derived counters, called after the matching event.
    virtual void OnTriggered() {}
    virtual void OnUntriggered() {}

private:
    void Clamp();

    std::int32_t currentTriggerNum = 0;
    bool triggered = false;
};
