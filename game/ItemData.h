#pragma once
// An item definition (data/items/<name>.json). An item's identity is its
// asset's name: the inventory, the save file and the objects that take items
// key and compare items by it.
#include <memory>

#include "engine/content/Asset.h"
#include "engine/base/Color.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

class ItemData : public engine::Asset {
public:
    TQ_REFLECT(ItemData)

    // The item's picture for its inventory button and the picking animation.
    std::shared_ptr<engine::Sprite> sprite;
    // Makes the item's scene object when it is put back into the world.
    engine::TemplateRef itemObjectTemplate;
    // Tint wherever the sprite is shown.
    engine::Color spriteColor = engine::Color::White();

    // A new object from itemObjectTemplate at the template's own position,
    // with no parent; none (logged) without a template.
    engine::Ref<engine::SceneObject> InstantiateItem() const;
};
