#pragma once
// A story event object of its own type, so the designer can tell oil tanks
// apart; it behaves as EventObject.
#include "engine/reflect/TypeRegistry.h"
#include "game/EventObject.h"

class OilTankEvent : public EventObject {
public:
    TQ_REFLECT(OilTankEvent)
};
