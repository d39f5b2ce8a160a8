/*
 * Matches an offer to the list by item name, consumes it at once and leaves the outcome to a
 * timer, which runs OnCorrectItemInteracted and then the entry's onCorrect. Whether a scene object
 * came with the item separates an offer from the hand from one from the inventory, and so selects
 * how it is consumed and how long the timer waits. InteractWithItemImmediately passes no object
 * and therefore takes the inventory path.
 */
#include "interaction/InteractableWithRequiredItem.h"

#include "engine/base/Log.h"
#include "engine/content/Asset.h"
#include "engine/object/EngineContext.h"
#include "engine/sched/Timers.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "player/PlayerCharacter.h"

bool InteractableWithRequiredItem::Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) {
    const int index = item ? FindEntry(*item) : -1;
    if (index < 0) {
        onItemWrong.Invoke();
        return false;
    }

    // Kept from before the possible Destroy below, so the later choice of delay does not depend on
    // what has become of the object.
    const bool fromHand = static_cast<bool>(go);
    if (fromHand) {
        if (removeIfOnHand)
            if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) player->OnHandObject(nullptr);
    } else if (Inventory* inventory = GameController::Inventory.Get()) {
        inventory->RemoveItem(item);
    }
    if (destroyedItem && fromHand) go->Destroy();

    // Always on a later frame, never inside Interact. The item is already
    // consumed, so the entry's event must come even if this object is gone
    // by then: the timer keeps a copy of it and is tied to nothing.
    auto self = SelfRef<InteractableWithRequiredItem>();
    // An empty reference after destruction tells an override that nothing is left to hand on;
    // InteractableItemContainer then makes a new instance from the item.
    engine::Ref<engine::SceneObject> handedOn = destroyedItem ? engine::Ref<engine::SceneObject>() : go;
    engine::Timers::After(fromHand ? 0.0 : kInventoryItemDelay,
                          [self, item, handedOn, onCorrect = requires_[static_cast<std::size_t>(index)].onCorrect]() mutable {
                              if (InteractableWithRequiredItem* target = self.Get())
                                  target->OnCorrectItemInteracted(item, handedOn);
                              onCorrect.Invoke();
                          });
    return true;
}

void InteractableWithRequiredItem::OnCorrectItemInteracted(std::shared_ptr<ItemData> /*item*/,
                                                           engine::Ref<engine::SceneObject> /*go*/) {}

void InteractableWithRequiredItem::InteractWithItemImmediately(int indexInRequiredItems) {
    // With three entries, 0 to 2 go through, while -1 and 3 are logged.
    if (indexInRequiredItems < 0 || static_cast<std::size_t>(indexInRequiredItems) >= requires_.size()) {
        engine::Log::Error(TypeName() + " '" + Object().Path() + "': InteractWithItemImmediately(" +
                           std::to_string(indexInRequiredItems) + ") is outside the " +
                           std::to_string(requires_.size()) + " entries of requires");
        return;
    }
    // The call is virtual, so an override's own conditions still apply: a full container refuses
    // here too. An entry without a requiredItem passes null, which the base Interact answers with
    // onItemWrong.
    Interact(requires_[static_cast<std::size_t>(indexInRequiredItems)].requiredItem, {});
}

void InteractableWithRequiredItem::InteractWithItemImmediately(std::shared_ptr<ItemData> item) {
    Interact(std::move(item), {});
}

int InteractableWithRequiredItem::FindEntry(const ItemData& item) const {
    // Entries with no item set are passed over but still count: for a list of empty, key, key,
    // offering a key gives 1.
    for (std::size_t i = 0; i < requires_.size(); ++i)
        if (requires_[i].requiredItem && requires_[i].requiredItem->name == item.name) return static_cast<int>(i);
    return -1;
}

TQ_REGISTER_COMPONENT(InteractableWithRequiredItem, InteractableWithRequiredPosition) {
    using Self = InteractableWithRequiredItem;
    type.Field("requires", &Self::requires_);
    type.Field("onItemWrong", &Self::onItemWrong);
    type.Field("destroyedItem", &Self::destroyedItem);
    type.Field("removeIfOnHand", &Self::removeIfOnHand);
    // An index into requires, or an item by its name.
    type.Operation("InteractWithItemImmediately", +[](Self& self, engine::Value which) {
        // A string is loaded as an item asset; if that fails the error is logged and Interact is
        // not called, so onItemWrong stays silent. Other values are converted to an index.
        if (const std::string* name = std::get_if<std::string>(&which)) {
            auto item = self.GetEngine().Service<engine::AssetLibrary>().Load<ItemData>(*name);
            if (!item) {
                engine::Log::Error(self.TypeName() + " '" + self.Object().Path() + "': InteractWithItemImmediately: " +
                                   item.Message());
                return;
            }
            self.InteractWithItemImmediately(*item);
            return;
        }
        self.InteractWithItemImmediately(engine::FromValue<int>(which));
    });
}
