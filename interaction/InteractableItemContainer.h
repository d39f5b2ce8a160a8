#pragma once
// An object that takes one listed item and keeps it visibly in place at
// itemPlacementPosition: a fresh instance of the item's template, or the
// offered object itself when it is not destroyed. A full container refuses
// every item (without onItemWrong); with allowRepickup a tap with an empty
// hand operates the contained object, and gives it back if it is a pickable.
#include "engine/object/DesignerEvent.h"
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "interaction/InteractableWithRequiredItem.h"

class InteractableItemContainer : public InteractableWithRequiredItem {
    TQ_REFLECT(InteractableItemContainer)
public:
    bool Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) override;
    // Places `go`, or a new instance of the item when `go` is none.
    void OnCorrectItemInteracted(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) override;

    const engine::Ref<engine::SceneObject>& ContainedItem() const { return containedItem; }
    void ContainedItem(engine::Ref<engine::SceneObject> value) { containedItem = std::move(value); }
    int PutItemOnStartItemIndex() const { return putItemOnStartItemIndex; }
    void PutItemOnStartItemIndex(int value) { putItemOnStartItemIndex = value; }

    // Where the contained object is put; also its parent.
    engine::Ref<engine::Transform> itemPlacementPosition;
    bool allowRepickup = false;
    // Index into the accepted items of one placed on the first frame (no
    // event, nothing consumed); outside the list places nothing.
    int putItemOnStartItemIndex = -1;
    engine::DesignerEvent<> onItemRemoved;

protected:
    void OnFirstFrame() override;

private:
    bool GiveBack();

    engine::Ref<engine::SceneObject> containedItem;
};
