#pragma once
// A condition that designer events set and clear: the smallest thing a
// WaitForCondition step can wait on (switches and counters answer the same
// question about their own state).
#include "commands/ICommandCondition.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

class ConditionFlag : public engine::Component, public ICommandCondition {
    TQ_REFLECT(ConditionFlag)
public:
    bool IsConditionSatisfied() override { return satisfied; }
    void SetSatisfied(bool value) { satisfied = value; }

    bool satisfied = false;
};
