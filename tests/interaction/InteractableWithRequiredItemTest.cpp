// Objects that take listed items: matching by item name, consuming the item
// from the hand or the inventory, and the entry's event after the animation.
#include "interaction/InteractableWithRequiredItem.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "interaction/PickableOnHand.h"
#include "tests/interaction/InteractionTestSupport.h"

using interactiontest::InteractionTest;
using Events = std::vector<std::string>;

namespace {

// Records what OnCorrectItemInteracted received.
class RecordingDoor : public InteractableWithRequiredItem {
public:
    // Writes "item@object", with "-" for a missing item or an object that is null or destroyed.
    // "Key@-" therefore means the item came without an object to go with it.
    void OnCorrectItemInteracted(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) override {
        received.push_back((item ? item->name : "-") + "@" + (go ? go->Name() : "-"));
    }
    std::vector<std::string> received;
};

class InteractableWithRequiredItemTest : public InteractionTest {
protected:
    InteractableWithRequiredItemTest() { withController = true; }

    // The item is made after Start, and the player is placed on the entry point MakeDoor uses, so
    // a tap interacts from where the player stands.
    void SetUp() override {
        InteractionTest::SetUp();
        Start();
        RecordItemStreams();
        key = Item("Key");
        PlacePlayer({-1, 0});
    }

    // A door at (0, 0), entered from (-1, 0), accepting `items` in order;
    // entry i's onCorrect is recorded as "Door:correct<i>".
    RecordingDoor& MakeDoor(std::vector<std::shared_ptr<ItemData>> items,
                            const std::function<void(RecordingDoor&)>& configure = {}) {
        // configure runs after the entries and listeners are in place, so a test can change a
        // default such as destroyedItem. i is captured by value, because the listeners run after
        // the loop has ended.
        return Make<RecordingDoor>("Door", {0, 0}, {-1, 0}, [&](RecordingDoor& door) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                RequireItemEntry& entry = door.requires_.emplace_back();
                entry.requiredItem = items[i];
                entry.onCorrect.AddListener([this, i] { events.push_back("Door:correct" + std::to_string(i)); });
            }
            door.onItemWrong.AddListener([this] { events.push_back("Door:wrong"); });
            if (configure) configure(door);
        });
    }
    // An object carrying `item`, put straight into the player's hand.
    engine::Ref<engine::SceneObject> Hold(const std::shared_ptr<ItemData>& item) {
        // A bare object with just the component is enough, as the door needs only its itemData.
        // The returned Ref turns false when the door destroys the object, and the events of taking
        // it in hand are dropped.
        engine::SceneObject& object = engine.CreateObject("KeyObject");
        auto& held = object.AddComponent<PickableOnHand>();
        held.itemData = item;
        player->OnHandObject(held.SelfRef<PickableOnHand>());
        events.clear();
        return object.SelfRef();
    }
    Inventory& Bag() { return *GameController::Inventory; }

    std::shared_ptr<ItemData> key;
};

TEST_F(InteractableWithRequiredItemTest, AnItemFromTheInventoryIsTakenAtOnceAndItsEventFollowsTheAnimation) {
    RecordingDoor& door = MakeDoor({key});
    Bag().AddItem(key, {});
    events.clear();

    // As the inventory bar does when the key is dropped on the door.
    door.TryInteract(key, {});
    // The item is gone from the inventory before success is announced, so a listener to that event
    // already sees it used up.
    EXPECT_EQ(events, (Events{"removed:Key", "Door:success", "player:interact"}));
    EXPECT_FALSE(Bag().Contains("Key"));

    // Stops one frame short of the 1.4 second animation. Three events then mean the entry's own
    // has not fired yet, and the next frame must bring it.
    RunSeconds(1.4 - 1.0 / 60);
    EXPECT_EQ(events.size(), 3u);
    RunFrames(1);
    EXPECT_EQ(events.back(), "Door:correct0");
    // An item from the inventory has no scene object, so only the item is passed on.
    EXPECT_EQ(door.received, Events{"Key@-"});
}

TEST_F(InteractableWithRequiredItemTest, AHeldObjectIsTakenFromTheHandAndDestroyedItsEventOnTheNextFrame) {
    RecordingDoor& door = MakeDoor({key});
    engine::Ref<engine::SceneObject> held = Hold(key);

    door.OnPointerTapped({});
    // "player:empty" comes first: the hand is cleared before success is announced, and the object
    // itself goes by the next frame.
    EXPECT_EQ(events, (Events{"player:empty", "Door:success", "player:interact"}));
    EXPECT_FALSE(player->OnHandObject());
    RunFrames(1);
    EXPECT_FALSE(held);
    EXPECT_EQ(events.back(), "Door:correct0");
    // The held object was destroyed, so the door receives the item alone, as it does from the
    // inventory.
    EXPECT_EQ(door.received, Events{"Key@-"});
}

TEST_F(InteractableWithRequiredItemTest, AKeptHeldObjectStaysInTheHandAndIsHandedOn) {
    // Both flags have to be off: one keeps the object in the hand, the other keeps it alive. The
    // door then receives the live object together with the item.
    RecordingDoor& door = MakeDoor({key}, [](RecordingDoor& made) {
        made.removeIfOnHand = false;
        made.destroyedItem = false;
    });
    engine::Ref<engine::SceneObject> held = Hold(key);
    door.OnPointerTapped({});
    RunFrames(1);
    EXPECT_EQ(player->OnHandObject().Get(), held->FindComponent<PickableOnHand>());
    EXPECT_EQ(door.received, Events{"Key@KeyObject"});
}

TEST_F(InteractableWithRequiredItemTest, TheEntrysEventStillFiresWhenTheObjectThatTookTheItemIsGone) {
    // The delay differs, one frame from the hand and the animation's length from the inventory, so
    // the door is gone for a different stretch of time in each round.
    for (bool fromHand : {true, false}) {
        RecordingDoor& door = MakeDoor({key});
        // The puzzle takes the door away on its success, before the entry's event is due.
        door.onInteractedSuccess.AddListener([&door] { door.Object().Destroy(); });
        if (fromHand) {
            Hold(key);
            door.OnPointerTapped({});
        } else {
            Bag().AddItem(key, {});
            events.clear();
            door.TryInteract(key, {});
        }
        // The item was used up, so losing the event here would cost the player the key with
        // nothing to show for it.
        EXPECT_FALSE(fromHand ? static_cast<bool>(player->OnHandObject()) : Bag().Contains("Key"));
        RunSeconds(2);
        // The listener captures the fixture and not the door, so it can record after the door is
        // destroyed. door itself must not be touched from here on.
        EXPECT_EQ(std::count(events.begin(), events.end(), "Door:correct0"), 1) << (fromHand ? "hand" : "inventory");
        events.clear();
    }
}

TEST_F(InteractableWithRequiredItemTest, ItemsMatchByNameAndTheFirstMatchingEntryWins) {
    auto lamp = Item("Lamp");
    // Entries 1 and 2 both take a key. The offered one is a separate ItemData that shares only the
    // name, so comparing pointers would find no match, and going on after the first match would
    // fire entry 2 as well.
    RecordingDoor& door = MakeDoor({lamp, key, key});
    auto otherKey = std::make_shared<ItemData>();
    otherKey->name = "Key";

    door.TryInteract(otherKey, {});
    RunSeconds(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Door:correct1"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Door:correct2"), 0);
}

TEST_F(InteractableWithRequiredItemTest, WrongOrMissingItemsAreRefused) {
    struct Case {
        const char* name;
        bool emptyList;
        // A null pointer here becomes a null item in TryInteract.
        const char* offered;  // none: an empty-handed tap
    };
    const Case cases[] = {
        {"wrong item", false, "Lamp"},
        {"nothing offered", false, nullptr},
        {"empty list, an item", true, "Key"},
        {"empty list, nothing offered", true, nullptr},
    };
    for (const Case& c : cases) {
        RecordingDoor& door = MakeDoor(c.emptyList ? std::vector<std::shared_ptr<ItemData>>{}
                                                   : std::vector<std::shared_ptr<ItemData>>{key});
        // A refusal in the round before may have left control locked.
        player->Controllable(true);
        events.clear();
        door.TryInteract(c.offered ? Item(c.offered) : nullptr, {});
        // Longer than the 1.4 seconds an entry's event can take, so one fired by mistake would
        // show up in the list.
        RunSeconds(2);
        EXPECT_EQ(events, (Events{"Door:wrong", "Door:refused", "player:refuse"})) << c.name;
        door.Object().Destroy();
        RunFrames(1);
    }
}

TEST_F(InteractableWithRequiredItemTest, InteractWithItemImmediatelySkipsTheInteractionEvents) {
    RecordingDoor& door = MakeDoor({key});
    Bag().AddItem(key, {});
    events.clear();

    // The argument is the entry's position in the list. The key is still consumed at once, but
    // there is no success event and no player animation.
    door.InteractWithItemImmediately(0);
    EXPECT_EQ(events, Events{"removed:Key"});
    // The entry's event keeps the delay of the animation even though none is played.
    RunSeconds(1.4);
    EXPECT_EQ(events, (Events{"removed:Key", "Door:correct0"}));
}

TEST_F(InteractableWithRequiredItemTest, InteractWithItemImmediatelyOutsideTheListIsAnErrorWithoutEffect) {
    RecordingDoor& door = MakeDoor({key});
    Bag().AddItem(key, {});
    events.clear();
    // With a single entry only 0 is valid; -1 and 1 are the nearest indices outside it.
    for (int index : {-1, 1}) {
        // A new capture in each round makes the count of one apply to that index alone.
        engine::LogCapture log;
        door.InteractWithItemImmediately(index);
        RunSeconds(2);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << index;
        EXPECT_TRUE(log.Contains("InteractWithItemImmediately(" + std::to_string(index) + ")")) << index;
    }
    EXPECT_TRUE(events.empty());
    // The index is rejected before anything is consumed, so the key stays in the inventory.
    EXPECT_TRUE(Bag().Contains("Key"));
}

}  // namespace
