#pragma once
// One entry of a VeskUtils::LayerCollision2D: which kind of collision
// contact it answers and the designer event it then invokes with the
// collision, as the receiving side sees it.
#include <cstdint>

#include "engine/object/DesignerEvent.h"
#include "engine/physics/Collision2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace VeskUtils {

enum class CollisionEventType : std::int32_t { Enter = 0, Stay = 1, Exit = 2 };

// Passes the collision; its pointers are good only during the call.
using CollisionEvent2D = engine::DesignerEvent<const engine::Collision2D&>;

struct CollisionEventEntrance {
    TQ_STRUCT(CollisionEventEntrance)

    CollisionEventType eventType = CollisionEventType::Enter;
    CollisionEvent2D entryEvent;
};

}  // namespace VeskUtils
