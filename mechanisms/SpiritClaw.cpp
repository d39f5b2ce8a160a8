/*
 * Registers a component type without fields, operations or properties.
 */
#include "mechanisms/SpiritClaw.h"

TQ_REGISTER_COMPONENT(SpiritClaw, engine::Component) {}
