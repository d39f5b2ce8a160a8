// The inventory bar in a level: its buttons follow the inventory, it shows
// when an item arrives and hides at a ground tap, and an icon dropped in
// the world offers its item to the first item-taking object under it.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/ui/Image.h"
#include "game/Inventory.h"
#include "game/Messenger.h"
#include "interaction/InteractableWithRequiredItem.h"
#include "player/CameraController.h"
#include "tests/interaction/InteractionTestSupport.h"
#include "ui/InventoryUI.h"
#include "ui/ItemButton.h"

namespace {

// A level is started with a camera, a bar and a button template; the tests then change the
// inventory or publish a tap, and read which buttons the bar holds and whether it is shown.
// Buttons are known by item name and listed in the order the bar keeps them. For drops, world
// points are turned into screen points through the camera, and the events recorded by the base
// fixture tell who was offered the item. This text is a list of objects without its enclosing
// brackets, to be handed to Start.
const char* kHud = R"(
  {"name": "Cam", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}, {"type": "CameraController"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [
      {"type": "UiRect", "sizeDelta": [600, 100]},
      {"type": "InventoryUI", "inventoryItemButtonTemplate": "ItemSlot"}]}]})";

// The bar names this template in inventoryItemButtonTemplate. As a bit mask, useItemLayer 1 covers
// layer 0 only, which is why the door can take a drop and the vault on layer 5 cannot.
const char* kSlot = R"({"name": "ItemSlot", "components": [
    {"type": "UiRect", "sizeDelta": [90, 90]},
    {"type": "ItemButton", "draggableRef": "ItemSlot/Icon", "imageRef": "ItemSlot/Icon", "useItemLayer": 1}],
  "children": [{"name": "Icon", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "DraggableButton"}]}]})";

class InventoryUITest : public interactiontest::InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        withController = true;
        folder.Write("templates/ItemSlot.json", kSlot);
    }
    void StartWithHud() {
        Start(kHud);
        ASSERT_NE(engine.FindObject("Bar"), nullptr);
        bar = engine.FindObject("Bar")->FindComponent<InventoryUI>();
        key = Item("Key", R"({"spriteColor": [1, 0.5, 0.5, 1]})");
        apple = Item("Apple");
    }
    Inventory& Carried() { return *GameController::Inventory.Get(); }
    bool BarShown() const { return bar->Object().ActiveSelf(); }
    std::vector<std::string> Buttons() {
        engine.RunFrame(playertest::kFrame);  // destroyed buttons go at the end of the frame
        return bar->ButtonItems();
    }
    engine::Vector2 ScreenOf(engine::Vector2 world) const {
        engine::Vector3 p = CameraController::Instance->MainCamera()->WorldToScreen({world.x, world.y, 0});
        return {p.x, p.y};
    }
    // The item must have a button, since at() throws for an unknown name.
    ItemButton& ButtonOf(const std::string& item) { return *bar->itemButtons.at(item).Get(); }

    InventoryUI* bar = nullptr;
    std::shared_ptr<ItemData> key, apple;
};

TEST_F(InventoryUITest, ButtonsFollowTheInventoryAndTheBarShowsOnArrivalAndHidesAtAGroundTap) {
    StartWithHud();
    EXPECT_TRUE(Buttons().empty());
    EXPECT_FALSE(BarShown()) << "an empty bar stays hidden";

    Carried().AddItem(key, {});
    // No frame has run since the item was added, so the bar is shown within AddItem itself.
    EXPECT_TRUE(BarShown());
    Carried().AddItem(apple, {});
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Key", "Apple"})) << "appended at the end";
    EXPECT_EQ(ButtonOf("Key").imageRef->color, (engine::Color{1, 0.5f, 0.5f, 1})) << "the item's colour";

    // Published directly, in place of a real tap on the ground.
    Messenger::NavigationClicked.Publish({1, 1});
    EXPECT_FALSE(BarShown());
    // The key is already carried. Adding it again still announces it, which shows the bar but must
    // not make a second button.
    Carried().AddItem(key, {});
    EXPECT_TRUE(BarShown()) << "the subscriptions hold while the bar is hidden";
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Key", "Apple"})) << "one button per item name";

    Carried().RemoveItem(key);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Apple"})) << "no stale button of the announced-again key";
    // Removing an item that is no longer carried leaves the other buttons alone.
    Carried().RemoveItem(key);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Apple"}));
}

TEST_F(InventoryUITest, ALevelStartsWithTheCarriedItemsInInventoryOrderAndTheBarHidden) {
    // Runs inside Start, so the inventory is filled before the level's first frame. The items are
    // made here because StartWithHud makes its own only after Start.
    beforeFirstFrame = [this] {
        key = Item("Key");
        apple = Item("Apple");
        // Added in the opposite order to their creation, so the expected list can only come from
        // the inventory's order.
        Carried().AddItem(apple, {});
        Carried().AddItem(key, {});
    };
    StartWithHud();
    // Items carried in from before do not open the bar; only an arrival during the level does.
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Apple", "Key"}));
}

TEST_F(InventoryUITest, ADroppedIconIsOfferedToTheFirstItemTakerUnderItOnTheItemLayers) {
    StartWithHud();
    PlacePlayer({-3, 0});
    auto taker = [this](const std::string& name, engine::Vector2 at, int layer) {
        // The place to stand is one unit left of the object, so for the door at x = 2 it is (1,
        // 0), four units from the player.
        auto& door = Make<InteractableWithRequiredItem>(name, at, {at.x - 1, at.y}, [this](auto& made) {
            RequireItemEntry entry;
            entry.requiredItem = key;
            made.requires_.push_back(entry);
        });
        door.Object().SetLayer(layer);
        return &door;
    };
    taker("Door", {2, 0}, 0);
    taker("Shed", {2.3f, 0}, 0);  // overlaps the door
    taker("Vault", {0, 3}, 5);    // not on the item layers
    Make<InteractableWithRequiredPosition>("Sign", {-2, 3}, {-2, 2});
    Carried().AddItem(key, {});

    struct Drop {
        const char* what;
        engine::Vector2 at;
        const char* offered;  // the event that follows, or none
    };
    // The drop that succeeds comes last, because the door then takes the key and its button goes.
    // The point x = 2.15 is 0.15 from the centres of both door and shed, so nearness cannot decide
    // between them.
    const Drop drops[] = {
        {"empty ground", {-1, -2}, nullptr},
        {"an object that takes no items", {-2, 3}, nullptr},
        {"an item taker outside the item layers", {0, 3}, nullptr},
        {"two overlapping item takers", {2.15f, 0}, "Door:success"},
    };
    for (const Drop& drop : drops) {
        // Cleared for each drop, so that an event is counted only for the drop that caused it.
        events.clear();
        ButtonOf("Key").DropAt(ScreenOf(drop.at));
        // Gives the player time to walk to the door, and a wrong offer in the other cases time to
        // show.
        RunSeconds(4);
        if (drop.offered)
            EXPECT_EQ(events, (std::vector<std::string>{drop.offered, "player:interact"})) << drop.what;
        else
            EXPECT_TRUE(events.empty()) << drop.what;
    }
    EXPECT_FALSE(Carried().Contains("Key")) << "the door took it";
    EXPECT_TRUE(Buttons().empty()) << "and its button went with it";
}

}  // namespace
