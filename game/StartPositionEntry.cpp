/*
 * Registers the start point's fields for reading from level data.
 */
#include "game/StartPositionEntry.h"

TQ_REGISTER_STRUCT(StartPositionEntry) {
    type.Field("position", &StartPositionEntry::position);
    type.Field("onStartEvent", &StartPositionEntry::onStartEvent);
}
