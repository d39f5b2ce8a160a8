/*
 * Holds the carried items as pairs of name and definition, in the order the names were first
 * added. Pickups arrive through the ItemPicked message with their definition, while names from a
 * save or an operation are first resolved to one. Both paths end in the same AddItem overload,
 * which announces the item through InventoryAdded. Saving reduces the list to its names.
 */
#include "game/Inventory.h"

#include <algorithm>

#include "engine/content/Asset.h"
#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "game/Messenger.h"

void Inventory::OnCreated() {
    items.clear();
    availableItemDatasDic.clear();
    // Indexes the definitions by their own name; empty slots are skipped, and of two with the same
    // name the later one stays.
    for (const auto& data : availableItemDatas)
        if (data) availableItemDatasDic[data->name] = data;
    // The object persists, so this lasts for the run.
    Messenger::ItemPicked.Subscribe(
        [self = SelfRef<Inventory>()](const Messenger::ItemInfo& picked) {
            if (Inventory* inventory = self.Get()) inventory->AddItem(picked);
        },
        Object().SelfRef());
}

bool Inventory::Contains(const std::string& itemName) const {
    return std::any_of(items.begin(), items.end(), [&](const ItemEntry& entry) { return entry.first == itemName; });
}

void Inventory::AddItem(const std::shared_ptr<ItemData>& data, engine::Ref<engine::SceneObject> go) {
    if (!data) return;
    auto it =
        std::find_if(items.begin(), items.end(), [&](const ItemEntry& entry) { return entry.first == data->name; });
    // A name already carried keeps its place and takes the new definition, so the list holds each
    // name once. The message below goes out in both cases.
    if (it != items.end())
        it->second = data;
    else
        items.emplace_back(data->name, data);
    Messenger::InventoryAdded.Publish({data, go});
}

void Inventory::AddItem(const std::pair<std::shared_ptr<ItemData>, engine::Ref<engine::SceneObject>>& pickedInfo) {
    AddItem(pickedInfo.first, pickedInfo.second);
}

void Inventory::AddItem(const std::string& itemName) {
    if (std::shared_ptr<ItemData> data = FindItemData(itemName)) AddItem(data, {});
}

void Inventory::RemoveItem(const std::shared_ptr<ItemData>& data) {
    if (!data) return;
    std::erase_if(items, [&](const ItemEntry& entry) { return entry.first == data->name; });
    // Published even when no carried entry had that name.
    Messenger::InventoryRemoved.Publish(data);
}

void Inventory::RemoveItem(const std::string& itemName) {
    if (std::shared_ptr<ItemData> data = FindItemData(itemName)) RemoveItem(data);
}

std::vector<std::string> Inventory::GetSaveData() const {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const ItemEntry& entry : items) names.push_back(entry.first);
    return names;
}

// None empties the list without publishing InventoryRemoved. Given names go through AddItem, so
// each one that resolves is announced, with an empty object handle.
void Inventory::InitializeFromSave(const std::optional<std::vector<std::string>>& names) {
    if (!names) {
        items.clear();
        return;
    }
    for (const std::string& name : *names) AddItem(name);
}

std::shared_ptr<ItemData> Inventory::FindItemData(const std::string& itemName) const {
    auto it = availableItemDatasDic.find(itemName);
    if (it != availableItemDatasDic.end()) return it->second;
    // An item missing from the editor list still resolves by its definition
    // file; the library refuses names that are not plain asset names.
    auto loaded = GetEngine().Service<engine::AssetLibrary>().Load<ItemData>(itemName);
    if (loaded) return *loaded;
    engine::Log::Warning("Inventory '" + Object().Path() + "': no item definition named '" + itemName + "', skipped");
    return nullptr;
}

TQ_REGISTER_COMPONENT(Inventory, engine::Component) {
    type.Field("availableItemDatas", &Inventory::availableItemDatas);
    // The carried items by name, for the state dump.
    type.Property("ItemNames", &Inventory::GetSaveData);
    // The cast picks the overload that takes a name; the bare member name would be ambiguous.
    type.Operation("AddItem", static_cast<void (Inventory::*)(const std::string&)>(&Inventory::AddItem));
    type.Operation("RemoveItem", static_cast<void (Inventory::*)(const std::string&)>(&Inventory::RemoveItem));
}
