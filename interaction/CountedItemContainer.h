#pragma once
// Hands out a supply of one item: each accepted interaction makes a new
// instance of the item's template (which must carry a Pickable or a
// PickableOnHand), hidden until its pick shows it, and has the player pick
// it. itemCountLeft counts down to 0, where the container refuses; a
// negative count never runs out.
#include <memory>

#include "engine/reflect/TypeRegistry.h"
#include "game/ItemData.h"
#include "interaction/InteractableWithRequiredPosition.h"

class CountedItemContainer : public InteractableWithRequiredPosition {
    TQ_REFLECT(CountedItemContainer)
public:
    // Refuses while the player holds an object, for any offer, and when empty.
    bool Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) override;
    // Adds `delta` to itemCountLeft, without bounds.
    void ChangeItemCount(int delta);

    std::shared_ptr<ItemData> itemToObtain;
    int itemCountLeft = -1;
};
