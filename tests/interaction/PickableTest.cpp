// Pickables: the pick waits for the player's interact animation, then gives
// the items to the inventory, in order, and finishes.
#include "interaction/Pickable.h"

#include <gtest/gtest.h>

#include "game/EventObject.h"
#include "game/EventsManager.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "interaction/PickableOnHand.h"
#include "tests/interaction/InteractionTestSupport.h"

using interactiontest::InteractionTest;
using Events = std::vector<std::string>;

namespace {

// Drives a pickable from the tap to the emptied-out pick and checks what reaches the event log,
// the inventory and the events manager. Each test calls Start, builds a key through MakeKey, puts
// the player at (-1, 0) where a tap is involved, and then advances time past or just short of the
// 1.4 seconds the interact animation holds the pick back. The log named events is shared by the
// fixture and the listeners, so the order of its entries shows the order of the steps.
class PickableTest : public InteractionTest {
protected:
    PickableTest() { withController = true; }

    // The optional configure runs last in the setup callback, so a test can override the defaults
    // or add to them. The key carries two items, which lets the order of giving be checked.
    Pickable& MakeKey(const std::function<void(Pickable&)>& configure = {}) {
        return Make<Pickable>("KeyPickable", {0, 0}, {-1, 0}, [&](Pickable& made) {
            made.Object().AddComponent<EventObject>().eventID = "KeyTaken";
            made.obrainedItems = {Item("Key"), Item("Coin")};
            made.onPicked.AddListener([this] { events.push_back("KeyPickable:picked"); });
            if (configure) configure(made);
        });
    }
};

TEST_F(PickableTest, PickGivesTheItemsInOrderAfterTheInteractAnimation) {
    Start();
    RecordItemStreams();
    Pickable& key = MakeKey([](Pickable& made) { made.destroyObject = true; });
    // The reference is taken before the pick, because the plain reference key must not be used
    // once the object has destroyed itself.
    auto keyRef = key.Object().SelfRef();
    PlacePlayer({-1, 0});

    key.OnPointerTapped({});
    EXPECT_EQ(events, (Events{"KeyPickable:success", "player:interact"}));
    // Stops one frame of 1/60 second short of 1.4 seconds; the single frame run below then
    // completes the pick.
    RunSeconds(1.4 - 1.0 / 60);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(GameController::Inventory->Items().empty());

    // The inventory, subscribed first, adds each item while it is published.
    RunFrames(1);
    EXPECT_EQ(events, (Events{"KeyPickable:success", "player:interact", "added:Key@KeyPickable",
                              "picked:Key@KeyPickable", "added:Coin@KeyPickable", "picked:Coin@KeyPickable",
                              "KeyPickable:picked"}));
    EXPECT_EQ(GameController::Inventory->GetSaveData(), (Events{"Key", "Coin"}));
    EXPECT_TRUE(GameController::EventsManager->CheckEventOccured("KeyTaken"));
    EXPECT_FALSE(keyRef);
}

TEST_F(PickableTest, NothingIsPickedWhileHolding) {
    Start();
    Pickable& key = MakeKey();
    PlacePlayer({-1, 0});
    engine::SceneObject& cup = engine.CreateObject("Cup");
    player->OnHandObject(cup.AddComponent<PickableOnHand>().SelfRef<PickableOnHand>());
    events.clear();

    key.OnPointerTapped({});
    // Two seconds exceed the 1.4 a pick takes, so a pick that had started would have shown up by
    // now.
    RunSeconds(2);
    // The player's refusal is muted while it holds something; the event still fires.
    EXPECT_EQ(events, Events{"KeyPickable:refused"});
    EXPECT_FALSE(key.IsPicking());
    EXPECT_TRUE(GameController::Inventory->Items().empty());
}

TEST_F(PickableTest, APickableThatStaysGivesItsItemsAgain) {
    Start();
    RecordItemStreams();
    Pickable& key = MakeKey();
    PlacePlayer({-1, 0});
    for (int pick = 0; pick < 2; ++pick) {
        key.OnPointerTapped({});
        // 1.5 seconds let the first pick finish before the second tap, so two full picks are
        // counted.
        RunSeconds(1.5);
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "picked:Key@KeyPickable"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "KeyPickable:picked"), 2);
    EXPECT_TRUE(key.Object().ActiveSelf());
}

TEST_F(PickableTest, ALoadedGameThatHasTheEventDestroysOnlyAPickableThatDestroysItself) {
    for (bool destroyObject : {true, false}) {
        Start();
        Pickable& key = MakeKey([&](Pickable& made) { made.destroyObject = destroyObject; });
        auto keyRef = key.Object().SelfRef();
        key.eventObject->LoadOccurred();
        RunFrames(1);
        // With destroyObject true the reference must have gone empty after the frame; with false
        // it must still hold.
        EXPECT_EQ(static_cast<bool>(keyRef), !destroyObject) << destroyObject;
    }
}

TEST_F(PickableTest, PickSoundPlaysAtThePickablesPosition) {
    Start();
    Pickable& key = MakeKey([this](Pickable& made) { made.onPickedAudio = Clip("Jingle"); });
    PlacePlayer({-1, 0});
    key.OnPointerTapped({});
    RunSeconds(1.3);
    EXPECT_TRUE(SoundsPlayed().empty());
    // 1.3 + 0.2 = 1.5 seconds, so the sound starts in the window around 1.4, with the pick and not
    // with the tap.
    RunSeconds(0.2);
    EXPECT_EQ(SoundsPlayed(), Events{"Jingle@0.00,0.00"});
}

TEST_F(PickableTest, APickDestroyedMidwayGivesNothing) {
    Start();
    RecordItemStreams();
    Pickable& key = MakeKey();
    PlacePlayer({-1, 0});
    key.OnPointerTapped({});
    RunSeconds(0.5);
    // Destroyed at 0.5 seconds, well before 1.4; the 2 seconds that follow would expose a pick
    // that outlived its object.
    key.Object().Destroy();
    RunSeconds(2);
    EXPECT_EQ(events, (Events{"KeyPickable:success", "player:interact"}));
}

}  // namespace
