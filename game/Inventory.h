#pragma once
// The items the player carries between levels, on the game controller's
// persistent object. It fills itself from Messenger::ItemPicked and announces
// every change on InventoryAdded and InventoryRemoved. Items are keyed by
// their asset name and carried or not: there are no counts.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/ItemData.h"

class Inventory : public engine::Component {
public:
    TQ_REFLECT(Inventory)

    using ItemEntry = std::pair<std::string, std::shared_ptr<ItemData>>;

    // Every item that can be restored by name; set in the editor.
    std::vector<std::shared_ptr<ItemData>> availableItemDatas;

    // The carried items by name, in the order their names were first added.
    const std::vector<ItemEntry>& Items() const { return items; }
    bool Contains(const std::string& itemName) const;

    // Stores the item (one already carried keeps its place), then publishes
    // (data, go) on InventoryAdded, also for an item already carried.
    void AddItem(const std::shared_ptr<ItemData>& data, engine::Ref<engine::SceneObject> go);
    // The ItemPicked subscriber.
    void AddItem(const std::pair<std::shared_ptr<ItemData>, engine::Ref<engine::SceneObject>>& pickedInfo);
    // Adds the named item with no object; an unknown name is skipped with a warning.
    void AddItem(const std::string& itemName);
    // Removes the item, then publishes it on InventoryRemoved, also when it
    // was not carried.
    void RemoveItem(const std::shared_ptr<ItemData>& data);
    void RemoveItem(const std::string& itemName);

    // The carried items' names, in order.
    std::vector<std::string> GetSaveData() const;
    // None: empties the inventory without announcing it. A list: adds each
    // name in order (each announced), keeping what is already carried.
    void InitializeFromSave(const std::optional<std::vector<std::string>>& names);

protected:
    void OnCreated() override;

private:
    // availableItemDatas first, then the item definitions of the data folder.
    std::shared_ptr<ItemData> FindItemData(const std::string& itemName) const;

    std::unordered_map<std::string, std::shared_ptr<ItemData>> availableItemDatasDic;
    std::vector<ItemEntry> items;
};
