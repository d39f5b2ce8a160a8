/*
 * Counts up and down against a threshold and notifies when the count reaches it or falls below it.
 * AddCount and RemoveCount mirror each other: change the count, stop if it is on the other side,
 * clamp, then update the flag and notify, designer event before virtual hook.
 */
#include "mechanisms/CountedTrigger.h"

#include <algorithm>

void CountedTrigger::Clamp() {
    // std::clamp needs an upper bound that is not below the lower one, so a negative
    // requiredTriggerNum counts as 0 here.
    if (clampTriggeredNumber) currentTriggerNum = std::clamp(currentTriggerNum, 0, std::max(requiredTriggerNum, 0));
}

void CountedTrigger::AddCount() {
    ++currentTriggerNum;
    if (currentTriggerNum < requiredTriggerNum) return;
    // With 3 required and clamping on, a fourth AddCount goes from 3 to 4 and back to 3, so one
    // RemoveCount is enough to untrigger.
    Clamp();
    if (allowRepeatTrigger || !triggered) {
        triggered = true;
        onTriggered.Invoke();
        OnTriggered();
    }
}

void CountedTrigger::RemoveCount() {
    --currentTriggerNum;
    if (currentTriggerNum >= requiredTriggerNum) return;
    Clamp();
    if (allowRepeatTrigger || triggered) {
        triggered = false;
        onUntriggered.Invoke();
        OnUntriggered();
    }
}

TQ_REGISTER_COMPONENT(CountedTrigger, engine::Component) {
    using Self = CountedTrigger;
    type.Field("requiredTriggerNum", &Self::requiredTriggerNum);
    type.Field("currentTriggerNum", &Self::currentTriggerNum);
    type.Field("allowRepeatTrigger", &Self::allowRepeatTrigger);
    type.Field("clampTriggeredNumber", &Self::clampTriggeredNumber);
    type.Field("triggered", &Self::triggered);
    type.Field("onTriggered", &Self::onTriggered);
    type.Field("onUntriggered", &Self::onUntriggered);
    type.Operation("AddCount", &Self::AddCount);
    type.Operation("RemoveCount", &Self::RemoveCount);
    type.Operation("Triggered", static_cast<void (Self::*)(bool)>(&Self::Triggered));
    type.Property("Triggered", static_cast<bool (Self::*)() const>(&Self::Triggered));
}
