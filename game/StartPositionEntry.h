#pragma once
// One start point of a level: where the player stands on entering through it
// and what happens once the player is there.
#include "engine/object/DesignerEvent.h"
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

struct StartPositionEntry {
    TQ_STRUCT(StartPositionEntry)

    engine::Ref<engine::Transform> position;
    // Invoked after the player has been placed at `position`.
    engine::DesignerEvent<> onStartEvent;
};
