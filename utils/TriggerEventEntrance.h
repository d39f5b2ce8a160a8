#pragma once
// One entry of a LayerTrigger2D: which kind of trigger contact it answers
// and the designer event it then invokes with the other collider.
#include <cstdint>

#include "engine/object/DesignerEvent.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeRegistry.h"

enum class TriggerEventType : std::int32_t { Enter = 0, Stay = 1, Exit = 2 };

// Passes the other collider.
using TriggerEvent2D = engine::DesignerEvent<engine::Collider2D*>;

struct TriggerEventEntrance {
    TQ_STRUCT(TriggerEventEntrance)

    TriggerEventType eventType = TriggerEventType::Enter;
    TriggerEvent2D entryEvent;
};
