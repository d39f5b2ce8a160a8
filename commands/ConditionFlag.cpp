/*
 * Exposes the flag's starting value and its setter to scenes and designer events by name.
 */
#include "commands/ConditionFlag.h"

TQ_REGISTER_COMPONENT(ConditionFlag, engine::Component) {
    type.Field("satisfied", &ConditionFlag::satisfied);
    type.Operation("SetSatisfied", &ConditionFlag::SetSatisfied);
}
