#pragma once
// An interactive object that accepts the items of a list. The offered item
// (from the hand, with its scene object, or from the inventory bar, without)
// matches an entry when both item assets have the same name. An accepted
// item is consumed at once (the hand emptied or the inventory entry removed,
// a held object destroyed if so set); the entry's onCorrect follows when the
// player's interact animation has played: on the next frame for an offer
// from the hand, 1.4 s later for one from the inventory.
#include <memory>
#include <vector>

#include "engine/object/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"
#include "interaction/InteractableWithRequiredPosition.h"
#include "interaction/RequireItemEntry.h"

class InteractableWithRequiredItem : public InteractableWithRequiredPosition {
    TQ_REFLECT(InteractableWithRequiredItem)
public:
    bool Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) override;
    // For derived kinds to override: run after an accepted item, before the
    // entry's onCorrect; `go` is the offered object unless it was destroyed.
    // The base does nothing.
    virtual void OnCorrectItemInteracted(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go);

    // Interact with the entry's item as if from the inventory, skipping the
    // walk, the range test and the events of the interaction. An index
    // outside the list is logged as an error and does nothing.
    void InteractWithItemImmediately(int indexInRequiredItems);
    void InteractWithItemImmediately(std::shared_ptr<ItemData> item);

    // The delay from consuming an item offered from the inventory to its
    // entry's onCorrect: the player's interact animation.
    static constexpr float kInventoryItemDelay = 1.4f;

    // The accepted items, in order; the first match wins. Registered (and
    // written in scene files) as "requires", a keyword in C++.
    std::vector<RequireItemEntry> requires_;
    // No item, or a wrong one, was offered.
    engine::DesignerEvent<> onItemWrong;
    // An object offered from the hand is destroyed.
    bool destroyedItem = true;
    // An object offered from the hand is taken out of the player's hand.
    bool removeIfOnHand = true;

protected:
    // The index of the first entry whose item has the name of `item`, or -1.
    int FindEntry(const ItemData& item) const;
};
