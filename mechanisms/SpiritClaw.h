#pragma once
// A marker the level designer puts on spirit claws; it has no behaviour and
// nothing looks for it.
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

class SpiritClaw : public engine::Component {
    TQ_REFLECT(SpiritClaw)
};
