#pragma once
// The inventory bar: one button per carried item, appended as the bar's
// last child, built from the inventory on the bar's first frame and then
// kept in step with InventoryAdded and InventoryRemoved. The bar shows when
// an item arrives (or the hat opens it) and hides at every tap on the
// walkable ground, and when its last item is used; its subscriptions stay in
// force while it is hidden.
//
// One button per item name: an item announced again while it is carried
// keeps its one button, so its removal leaves no stale button behind.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

class ItemButton;
class ItemData;

class InventoryUI : public engine::Component {
    TQ_REFLECT(InventoryUI)
public:
    // One item button; its root carries an ItemButton.
    engine::TemplateRef inventoryItemButtonTemplate;
    // The buttons in the bar by item name.
    std::map<std::string, engine::Ref<ItemButton>> itemButtons;

    // The item's button, made at the end of the bar when it has none yet;
    // none when the template makes no ItemButton.
    ItemButton* AddInventoryButton(const std::shared_ptr<ItemData>& item);
    // Destroys the item's button; an item without one changes nothing.
    void RemoveInventoryButton(const std::shared_ptr<ItemData>& item);
    // Buttons for the carried items and the three subscriptions.
    void IntializeInventoryUI();
    // The names of the items with a button, in bar order (for the state dump).
    std::vector<std::string> ButtonItems() const;

protected:
    void OnFirstFrame() override;
};
