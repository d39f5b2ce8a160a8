// Containers: one listed item is kept in place, a full container refuses
// items, and with allowRepickup a contained pickable is given back.
#include "interaction/InteractableItemContainer.h"

#include <gtest/gtest.h>

#include "game/GameController.h"
#include "game/Inventory.h"
#include "interaction/Pickable.h"
#include "interaction/PickableOnHand.h"
#include "player/SetZBasedOnPosition.h"
#include "tests/interaction/InteractionTestSupport.h"

using interactiontest::InteractionTest;
using Events = std::vector<std::string>;

namespace {

class InteractableItemContainerTest : public InteractionTest {
protected:
    InteractableItemContainerTest() { withController = true; }

    // Start comes before the items and the player are set up, and recording begins before a test
    // can touch the inventory. The player ends at (-1, 0), the point MakeShelf asks for, so a tap
    // on a shelf needs no walk first.
    void SetUp() override {
        InteractionTest::SetUp();
        Start();
        RecordItemStreams();
        // A gem is picked into the inventory, a jar into the hand, a lever is
        // only operated.
        gem = ItemWithObject("Gem", "GemObject", R"({"name": "Gem", "components": [
            {"type": "BoxCollider2D"}, {"type": "EventObject", "eventID": "Gem"},
            {"type": "Pickable", "obrainedItems": ["Gem"], "requirePosition": false}]})");
        // itemData ties the object to the item "Jar", which is what a shelf's entry is matched
        // against. requiredPosition names the child Spot, half a unit below the jar.
        jar = ItemWithObject("Jar", "JarObject", R"({"name": "Jar", "components": [
            {"type": "BoxCollider2D"}, {"type": "PickableOnHand", "itemData": "Jar", "requiredPosition": "Jar/Spot"}],
            "children": [{"name": "Spot", "position": [0, -0.5]}]})");
        // It has no pickable component, so a container can hold it but has nothing to give back to
        // the player.
        lever = ItemWithObject("Lever", "LeverObject", R"({"name": "Lever", "components": [
            {"type": "BoxCollider2D"}, {"type": "InteractableWithRequiredPosition"}]})");
        PlacePlayer({-1, 0});
    }

    // A shelf at (0, 0), entered from (-1, 0), placing at (0, 1); its entries'
    // events are recorded as "Shelf:correct<i>".
    InteractableItemContainer& MakeShelf(std::vector<std::shared_ptr<ItemData>> items,
                                         const std::function<void(InteractableItemContainer&)>& configure = {}) {
        // The callback sets the shelf up before the test runs a frame. The settings read on the
        // first frame, such as putItemOnStartItemIndex, must therefore be made in configure.
        return Make<InteractableItemContainer>("Shelf", {0, 0}, {-1, 0}, [&](InteractableItemContainer& shelf) {
            engine::SceneObject& placement = engine.CreateObject("Placement", &shelf.Object());
            placement.GetTransform().SetPosition({0, 1, 0});
            shelf.itemPlacementPosition = placement.TransformRef();
            for (std::size_t i = 0; i < items.size(); ++i) {
                RequireItemEntry& entry = shelf.requires_.emplace_back();
                entry.requiredItem = items[i];
                // i is captured by value because the listener runs long after the loop has ended;
                // the number in the event tells which entry matched.
                entry.onCorrect.AddListener([this, i] { events.push_back("Shelf:correct" + std::to_string(i)); });
            }
            shelf.onItemWrong.AddListener([this] { events.push_back("Shelf:wrong"); });
            shelf.onItemRemoved.AddListener([this] { events.push_back("Shelf:removed"); });
            // Runs last, so a test's own settings win over the ones made above.
            if (configure) configure(shelf);
        });
    }
    // A new jar object, put straight into the player's hand.
    PickableOnHand& HoldJar() {
        // The held state has two sides, the jar's IsOnHand flag and the player's OnHandObject, and
        // both must be set for the jar to count as held. The events this causes are cleared at the
        // end, so a test sees only what follows.
        engine::SceneObject& object = *jar->InstantiateItem();
        auto* held = object.FindComponent<PickableOnHand>();
        held->IsOnHand(true);
        held->requirePosition = false;
        object.SetParent(&player->handTransformRef->Object(), false);
        player->OnHandObject(held->SelfRef<PickableOnHand>());
        events.clear();
        return *held;
    }
    // Being placed means four things together: child of the placement, exactly at its world
    // position (0, 1, 0), not interactable and with its collider off, so that a tap reaches the
    // shelf and not the item. The position is fixed, so this holds only for a shelf made by
    // MakeShelf.
    static bool IsPlacedIn(const InteractableItemContainer& shelf, const engine::SceneObject& object) {
        return object.Parent() == &shelf.itemPlacementPosition->Object() &&
               object.GetTransform().Position() == engine::Vector3{0, 1, 0} &&
               !object.FindComponent<InteractableWithRequiredPosition>()->Interactable() &&
               !object.FindComponent<engine::Collider2D>()->Enabled();
    }

    std::shared_ptr<ItemData> gem, jar, lever;
};

TEST_F(InteractableItemContainerTest, AnItemFromTheInventoryIsPlacedAsANewObjectAfterTheAnimation) {
    InteractableItemContainer& shelf = MakeShelf({gem});
    GameController::Inventory->AddItem(gem, {});
    events.clear();

    shelf.TryInteract(gem, {});
    // The gem leaves the inventory before success is announced, while its object is still to come.
    EXPECT_EQ(events, (Events{"removed:Gem", "Shelf:success", "player:interact"}));
    // The animation lasts 1.4 seconds, or 84 frames at 60 a second. After 83 the container must
    // still be empty, and one more frame fills it, which pins the delay to the exact frame.
    RunSeconds(1.4 - 1.0 / 60);
    EXPECT_FALSE(shelf.ContainedItem());
    RunFrames(1);
    ASSERT_TRUE(shelf.ContainedItem());
    EXPECT_TRUE(IsPlacedIn(shelf, *shelf.ContainedItem()));
    EXPECT_EQ(events.back(), "Shelf:correct0");
}

TEST_F(InteractableItemContainerTest, AHeldObjectIsDestroyedAndAFreshOnePlacedOnTheNextFrame) {
    InteractableItemContainer& shelf = MakeShelf({jar});
    // A Ref turns false once its object is destroyed, so it can be tested safely afterwards where
    // a raw pointer would dangle.
    engine::Ref<engine::SceneObject> offered = HoldJar().Object().SelfRef();
    shelf.OnPointerTapped({});
    // A held item takes one frame, not the 1.4 seconds of an item from the inventory.
    RunFrames(1);
    EXPECT_FALSE(offered);
    ASSERT_TRUE(shelf.ContainedItem());
    EXPECT_TRUE(IsPlacedIn(shelf, *shelf.ContainedItem()));
    EXPECT_FALSE(player->OnHandObject());
}

TEST_F(InteractableItemContainerTest, AFullContainerRefusesItemsWithoutTheWrongItemEvent) {
    // The jar is listed too, so the refusal below can only come from the shelf being full with the
    // gem, not from a wrong item.
    InteractableItemContainer& shelf = MakeShelf({gem, jar}, [](InteractableItemContainer& made) {
        made.putItemOnStartItemIndex = 0;
    });
    RunFrames(1);
    ASSERT_TRUE(shelf.ContainedItem());
    events.clear();
    shelf.TryInteract(jar, {});
    EXPECT_EQ(events, (Events{"Shelf:refused", "player:refuse"}));
}

TEST_F(InteractableItemContainerTest, TheItemPlacedOnTheFirstFrameIsChosenByIndex) {
    struct Case {
        int index;
        bool placed;
    };
    // The list has two entries, so 0 and 1 are valid, while -1 and 2 lie just outside on either
    // side and leave the shelf empty.
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{1, true}, Case{2, false}}) {
        InteractableItemContainer& shelf = MakeShelf({gem, lever}, [&](InteractableItemContainer& made) {
            made.putItemOnStartItemIndex = c.index;
        });
        // Making the shelf may record events; clearing here limits the check to the first frame.
        events.clear();
        RunFrames(1);
        EXPECT_EQ(static_cast<bool>(shelf.ContainedItem()), c.placed) << c.index;
        // Nothing is consumed and no event fires.
        EXPECT_TRUE(events.empty()) << c.index;
        // Each round needs its own shelf, since the placement happens on the first frame; the
        // extra frame lets the destruction take effect before the next one is made.
        shelf.Object().Destroy();
        RunFrames(1);
    }
}

TEST_F(InteractableItemContainerTest, RepickupGivesBackAContainedPickableOnly) {
    struct Case {
        const char* name;
        bool allowRepickup;
        int startIndex;  // 0: the gem (a pickable), 1: the lever (operated only)
        bool accepted;
        bool givenBack;
    };
    const Case cases[] = {
        {"pickable given back", true, 0, true, true},
        {"not allowed", false, 0, false, false},
        {"not a pickable: operated, stays", true, 1, true, false},
    };
    for (const Case& c : cases) {
        InteractableItemContainer& shelf = MakeShelf({gem, lever}, [&](InteractableItemContainer& made) {
            made.allowRepickup = c.allowRepickup;
            made.putItemOnStartItemIndex = c.startIndex;
        });
        RunFrames(1);
        // Kept from before the tap, because ContainedItem is empty once the item has been given
        // back and the object must still be looked at.
        engine::SceneObject* contained = shelf.ContainedItem().Get();
        ASSERT_NE(contained, nullptr) << c.name;
        // An earlier round's interaction can leave control locked, and the tap must start from the
        // same state in each case.
        player->Controllable(true);
        events.clear();

        shelf.OnPointerTapped({});
        EXPECT_EQ(std::count(events.begin(), events.end(), "Shelf:success"), c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(std::count(events.begin(), events.end(), "Shelf:removed"), c.givenBack ? 1 : 0) << c.name;
        // An empty-handed tap on a full shelf is not an offer of an item, so the wrong-item event
        // stays silent even when the tap is refused.
        EXPECT_EQ(std::count(events.begin(), events.end(), "Shelf:wrong"), 0) << c.name;
        EXPECT_EQ(shelf.ContainedItem().Get(), c.givenBack ? nullptr : contained) << c.name;
        // While contained, the object cannot be interacted with; giving it back has to undo that,
        // or the pick that follows could not start.
        EXPECT_EQ(contained->FindComponent<InteractableWithRequiredPosition>()->Interactable(), c.givenBack) << c.name;
        if (c.givenBack) {
            // The pick runs its own course after the removal, so the item arrives later than the
            // "Shelf:removed" event checked above.
            RunSeconds(1.5);
            EXPECT_EQ(std::count(events.begin(), events.end(), "picked:Gem@Gem"), 1) << c.name;
        }
        shelf.Object().Destroy();
        // Lets a pick or an animation still in progress finish before the next round's shelf and
        // events.
        RunSeconds(2);
    }
}

TEST_F(InteractableItemContainerTest, AKeptHeldObjectIsPutDownIntoThePlacement) {
    // With both flags off the object is neither destroyed nor simply taken from the hand: the
    // player puts it down, which shows as one "player:put", and the very same object ends up in
    // the container.
    InteractableItemContainer& shelf = MakeShelf({jar}, [](InteractableItemContainer& made) {
        made.destroyedItem = false;
        made.removeIfOnHand = false;
    });
    PickableOnHand& held = HoldJar();
    shelf.OnPointerTapped({});
    RunFrames(1);
    EXPECT_EQ(shelf.ContainedItem().Get(), &held.Object());
    EXPECT_EQ(std::count(events.begin(), events.end(), "player:put"), 1);
    // The put-down's slide does not carry it away afterwards.
    RunSeconds(0.5);
    EXPECT_TRUE(IsPlacedIn(shelf, held.Object()));
    EXPECT_FALSE(held.IsOnHand());
}

TEST_F(InteractableItemContainerTest, AnObjectTakenFromTheHandWithoutAPutDownLiesInTheContainer) {
    // removeIfOnHand keeps its default here, so the jar is taken from the hand with no put-down.
    InteractableItemContainer& shelf = MakeShelf({jar}, [](InteractableItemContainer& made) {
        made.destroyedItem = false;
        made.allowRepickup = true;
    });
    PickableOnHand& held = HoldJar();
    shelf.OnPointerTapped({});
    RunFrames(1);
    EXPECT_TRUE(IsPlacedIn(shelf, held.Object()));
    EXPECT_FALSE(held.IsOnHand());
    // HoldJar had switched this off; the container switches it on again, so that a later pick
    // walks to the jar as for one lying in the scene.
    EXPECT_TRUE(held.requirePosition);

    // Taken out again, it is picked into the hand rather than opening its dialog.
    RunSeconds(2);
    // The hand is empty now, so the tap asks for the jar back. The container empties at once, and
    // the hand holds the same component after the 1.3 seconds of the pick.
    shelf.OnPointerTapped({});
    EXPECT_FALSE(shelf.ContainedItem());
    RunSeconds(1.3);
    EXPECT_EQ(player->OnHandObject().Get(), &held);
}

TEST_F(InteractableItemContainerTest, AKeptHeldObjectSortsByDepthAgainOnceInTheContainer) {
    // The two ways out of the hand are separate paths, and each has to turn depth sorting on
    // again.
    for (bool putDown : {true, false}) {
        InteractableItemContainer& shelf = MakeShelf({jar}, [&](InteractableItemContainer& made) {
            made.destroyedItem = false;
            made.removeIfOnHand = !putDown;
        });
        PickableOnHand& held = HoldJar();
        // As a pick leaves it: depth sorting off while in the hand.
        held.Object().AddComponent<SetZBasedOnPosition>().SetEnabled(false);
        shelf.OnPointerTapped({});
        RunFrames(1);
        ASSERT_EQ(shelf.ContainedItem().Get(), &held.Object());
        EXPECT_TRUE(held.Object().FindComponent<SetZBasedOnPosition>()->Enabled()) << (putDown ? "put down" : "taken");
        shelf.Object().Destroy();
        RunSeconds(2);
    }
}

TEST_F(InteractableItemContainerTest, APutDownIntoTheContainerAnnouncesItselfWhenTheSlideEnds) {
    InteractableItemContainer& shelf = MakeShelf({jar}, [](InteractableItemContainer& made) {
        made.destroyedItem = false;
        made.removeIfOnHand = false;
    });
    PickableOnHand& held = HoldJar();
    // Set on the jar itself after it is in the hand, so the sound and the event are those of this
    // put-down.
    held.onDroppedAudio = Clip("Thud");
    held.onDropped.AddListener([this] { events.push_back("Jar:dropped"); });
    shelf.OnPointerTapped({});
    RunFrames(1);
    // In place at once, but the put-down's sound and event wait for its slide.
    EXPECT_TRUE(IsPlacedIn(shelf, held.Object()));
    EXPECT_EQ(std::count(events.begin(), events.end(), "Jar:dropped"), 0);
    EXPECT_TRUE(SoundsPlayed().empty());
    // Together with the frame above about 0.17 seconds have passed and the slide is still running.
    // Another 0.1 brings it to about 0.27, by which time it has ended, so its end lies between the
    // two checks.
    RunSeconds(0.15);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Jar:dropped"), 0);
    RunSeconds(0.1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Jar:dropped"), 1);
    EXPECT_EQ(SoundsPlayed().size(), 1u);
    // Ending the slide must not move the jar or make it interactable again.
    EXPECT_TRUE(IsPlacedIn(shelf, held.Object()));
}

}  // namespace
