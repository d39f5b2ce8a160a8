#include "interaction/InteractableItemContainer.h"

#include "interaction/Pickable.h"
#include "interaction/PickableOnHand.h"
#include "player/PlayerCharacter.h"

void InteractableItemContainer::OnFirstFrame() {
    if (putItemOnStartItemIndex >= 0 && static_cast<std::size_t>(putItemOnStartItemIndex) < requires_.size())
        OnCorrectItemInteracted(requires_[static_cast<std::size_t>(putItemOnStartItemIndex)].requiredItem, {});
}

bool InteractableItemContainer::Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) {
    if (containedItem) {
        if (item) return false;
        if (!allowRepickup) return false;
        return GiveBack();
    }
    return InteractableWithRequiredItem::Interact(std::move(item), std::move(go));
}

bool InteractableItemContainer::GiveBack() {
    auto* contained = containedItem->FindComponent<InteractableWithRequiredPosition>();
    if (!contained || !contained->Interact(nullptr, {})) return false;
    // Only a pickable leaves; anything else was operated and stays.
    if (dynamic_cast<Pickable*>(contained) || dynamic_cast<PickableOnHand*>(contained)) {
        containedItem = {};
        contained->Interactable(true);
        onItemRemoved.Invoke();
    }
    return true;
}

void InteractableItemContainer::OnCorrectItemInteracted(std::shared_ptr<ItemData> item,
                                                        engine::Ref<engine::SceneObject> go) {
    if (!go) {
        if (item) go = item->InstantiateItem();
    } else if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) {
        player->DropOnHandObject();
    }
    engine::SceneObject* placed = go.Get();
    if (!placed) return;

    if (auto* held = placed->FindComponent<PickableOnHand>()) {
        // The put-down slide would carry the object away from the placement:
        // it stops here (its sound and event still come when it would have
        // ended). An object taken from the hand without a put-down is still
        // marked as held; it now lies in the container, sorted by depth again
        // as after a put-down.
        held->SettleInPlace();
        if (held->IsOnHand()) held->LeaveHand();
    }
    if (engine::Transform* placement = itemPlacementPosition.Get()) {
        placed->GetTransform().SetPosition(placement->Position());
        placed->SetParent(&placement->Object(), true);
    }
    containedItem = go;
    if (auto* interactable = placed->FindComponent<InteractableWithRequiredPosition>()) interactable->Interactable(false);
}

TQ_REGISTER_COMPONENT(InteractableItemContainer, InteractableWithRequiredItem) {
    using Self = InteractableItemContainer;
    type.Field("itemPlacementPosition", &Self::itemPlacementPosition);
    type.Field("allowRepickup", &Self::allowRepickup);
    type.Field("putItemOnStartItemIndex", &Self::putItemOnStartItemIndex);
    type.Field("containedItem", &Self::containedItem);
    type.Field("onItemRemoved", &Self::onItemRemoved);
    type.Operation("PutItemOnStartItemIndex", static_cast<void (Self::*)(int)>(&Self::PutItemOnStartItemIndex));
    type.Operation("ContainedItem", static_cast<void (Self::*)(engine::Ref<engine::SceneObject>)>(&Self::ContainedItem));
    type.Property("PutItemOnStartItemIndex", static_cast<int (Self::*)() const>(&Self::PutItemOnStartItemIndex));
    type.Property("ContainedItem", static_cast<const engine::Ref<engine::SceneObject>& (Self::*)() const>(&Self::ContainedItem));
}
