#pragma once
// One accepted item of an InteractableWithRequiredItem, with the designer
// event fired once that item has been accepted.
#include <memory>

#include "engine/object/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/ItemData.h"

struct RequireItemEntry {
    TQ_STRUCT(RequireItemEntry)

    std::shared_ptr<ItemData> requiredItem;
    engine::DesignerEvent<> onCorrect;
};
