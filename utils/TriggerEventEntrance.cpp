/*
 * Registers the entry's event type and designer event for reflection.
 */
#include "utils/TriggerEventEntrance.h"

TQ_REGISTER_STRUCT(TriggerEventEntrance) {
    type.Field("eventType", &TriggerEventEntrance::eventType);
    type.Field("entryEvent", &TriggerEventEntrance::entryEvent);
}
