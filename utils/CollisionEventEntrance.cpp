/*
 * Registers the entry's kind and event for reflection under their field names.
 */
#include "utils/CollisionEventEntrance.h"

namespace VeskUtils {

TQ_REGISTER_STRUCT(CollisionEventEntrance) {
    type.Field("eventType", &CollisionEventEntrance::eventType);
    type.Field("entryEvent", &CollisionEventEntrance::entryEvent);
}

}  // namespace VeskUtils
