/*
 * Gives out an item by making a new object and having it picked up at once. Interact works only
 * with empty hands and no item offered, and it lowers the count only after a successful pickup.
 */
#include "interaction/CountedItemContainer.h"

#include "interaction/Pickable.h"
#include "interaction/PickableOnHand.h"
#include "player/PlayerCharacter.h"

bool CountedItemContainer::Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) {
    const PlayerCharacter* player = PlayerCharacter::Instance.Get();
    if ((player && player->OnHandObject()) || item || go || itemCountLeft == 0 || !itemToObtain) return false;

    engine::Ref<engine::SceneObject> instance = itemToObtain->InstantiateItem();
    engine::SceneObject* made = instance.Get();
    if (!made) return false;
    made->SetActive(false);

    auto* pickable = made->FindComponent<InteractableWithRequiredPosition>();
    const bool picksUp = dynamic_cast<Pickable*>(pickable) || dynamic_cast<PickableOnHand*>(pickable);
    // Moved before Interact, so the pickup starts at the container instead of the template's own
    // position.
    if (picksUp) made->GetTransform().SetPosition(GetTransform().Position());
    // A missing component makes both casts null, so the pointer is not used here.
    if (!picksUp || !pickable->Interact(nullptr, {})) {
        made->Destroy();
        return false;
    }
    // From 2, two pickups reach 0 and the third is refused above. A negative count is not lowered,
    // so it does not run out.
    if (itemCountLeft > 0) --itemCountLeft;
    return true;
}

void CountedItemContainer::ChangeItemCount(int delta) { itemCountLeft += delta; }

TQ_REGISTER_COMPONENT(CountedItemContainer, InteractableWithRequiredPosition) {
    type.Field("itemToObtain", &CountedItemContainer::itemToObtain);
    type.Field("itemCountLeft", &CountedItemContainer::itemCountLeft);
    type.Operation("ChangeItemCount", &CountedItemContainer::ChangeItemCount);
}
