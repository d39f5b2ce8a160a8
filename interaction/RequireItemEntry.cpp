/*
 * Registers the entry's two fields by name with the type registry.
 */
#include "interaction/RequireItemEntry.h"

TQ_REGISTER_STRUCT(RequireItemEntry) {
    type.Field("requiredItem", &RequireItemEntry::requiredItem);
    type.Field("onCorrect", &RequireItemEntry::onCorrect);
}
