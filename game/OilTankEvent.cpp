/*
 * Registers the type under EventObject, adding no fields or operations.
 */
#include "game/OilTankEvent.h"

TQ_REGISTER_COMPONENT(OilTankEvent, EventObject) {}
