/*
 * Keeps a map from item name to button in step with the button objects under the bar. The first
 * frame fills it from the inventory, subscribes to the messages and then hides the bar; from there
 * on, messages add and remove buttons and switch the bar on and off. AddInventoryButton and
 * RemoveInventoryButton change map and objects together, while ButtonItems reads the objects
 * alone.
 */
#include "ui/InventoryUI.h"

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "game/ItemData.h"
#include "game/Messenger.h"
#include "ui/ItemButton.h"

void InventoryUI::OnFirstFrame() {
    IntializeInventoryUI();
    Object().SetActive(false);
}

// Meant to run once per bar: each call adds three more subscriptions, and clearing the map forgets
// the buttons without destroying their objects.
void InventoryUI::IntializeInventoryUI() {
    itemButtons.clear();
    if (const Inventory* inventory = GameController::Inventory.Get())
        for (const auto& [name, item] : inventory->Items()) AddInventoryButton(item);

    auto self = SelfRef<InventoryUI>();
    Messenger::InventoryAdded.Subscribe(
        [self](const Messenger::ItemInfo& added) {
            InventoryUI* bar = self.Get();
            if (!bar) return;
            bar->Object().SetActive(true);
            bar->AddInventoryButton(added.first);
        },
        Object().SelfRef());
    Messenger::InventoryRemoved.Subscribe(
        [self](const std::shared_ptr<ItemData>& item) {
            InventoryUI* bar = self.Get();
            if (!bar) return;
            // Removal erases the map entry at once, even if the button object lingers, so the
            // check for an empty bar already counts without this item.
            bar->RemoveInventoryButton(item);
            // An empty bar has nothing to offer: it closes instead of waiting for a tap on the ground.
            if (bar->itemButtons.empty()) bar->Object().SetActive(false);
        },
        Object().SelfRef());
    Messenger::NavigationClicked.Subscribe(
        [self](const engine::Vector2&) {
            if (InventoryUI* bar = self.Get()) bar->Object().SetActive(false);
        },
        Object().SelfRef());
}

ItemButton* InventoryUI::AddInventoryButton(const std::shared_ptr<ItemData>& item) {
    if (!item) return nullptr;
    auto existing = itemButtons.find(item->name);
    // An entry whose button no longer exists does not count as a button: the code goes on to make
    // a new one, which replaces the dead reference under the same name.
    if (existing != itemButtons.end())
        if (ItemButton* button = existing->second.Get()) return button;
    if (!inventoryItemButtonTemplate) {
        engine::Log::Error("InventoryUI '" + Object().Path() + "': no inventoryItemButtonTemplate");
        return nullptr;
    }
    engine::SceneObject* made = inventoryItemButtonTemplate->Instantiate(&Object());
    ItemButton* button = made ? made->FindComponent<ItemButton>() : nullptr;
    if (!button) {
        engine::Log::Error("InventoryUI '" + Object().Path() + "': template '" + inventoryItemButtonTemplate->Name() +
                           "' makes no ItemButton");
        // The failed object is already a child of the bar, so it is destroyed to leave no stray
        // entry there.
        if (made) made->Destroy();
        return nullptr;
    }
    itemButtons[item->name] = button->SelfRef<ItemButton>();
    button->Initialize(item);
    // Activated last, so that the button already has its picture and its drop listener when it
    // appears.
    made->SetActive(true);
    return button;
}

void InventoryUI::RemoveInventoryButton(const std::shared_ptr<ItemData>& item) {
    if (!item) return;
    auto found = itemButtons.find(item->name);
    if (found == itemButtons.end()) return;
    if (ItemButton* button = found->second.Get()) button->Object().Destroy();
    itemButtons.erase(found);
}

// Walks the children because the map is sorted by name: with a key picked up before an apple, the
// map would give apple, key, while the bar shows key, apple. A destroyed button can remain among
// the children for a while, so those pending are skipped.
std::vector<std::string> InventoryUI::ButtonItems() const {
    std::vector<std::string> names;
    for (const auto& child : Object().Children())
        if (child->IsDestroyPending()) continue;
        else if (const ItemButton* button = child->FindComponent<ItemButton>())
            if (button->itemData) names.push_back(button->itemData->name);
    return names;
}

TQ_REGISTER_COMPONENT(InventoryUI, engine::Component) {
    type.Field("inventoryItemButtonTemplate", &InventoryUI::inventoryItemButtonTemplate);
    type.Property("ButtonItems", &InventoryUI::ButtonItems);
}
