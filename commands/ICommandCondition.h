#pragma once
// What a cutscene's WaitForCondition step waits on: switches and counters
// answer it, and the step finds the first component of its target object that
// implements it (dynamic_cast over the object's components).

class ICommandCondition {
public:
    virtual ~ICommandCondition() = default;

    // Polled once per frame while a step waits; no side effects.
    virtual bool IsConditionSatisfied() = 0;
};
