// Dispensers: a counted supply of one item, each handed out as a new object
// that the player picks.
#include "interaction/CountedItemContainer.h"

#include <gtest/gtest.h>

#include "game/GameController.h"
#include "game/Inventory.h"
#include "interaction/Pickable.h"
#include "interaction/PickableOnHand.h"
#include "tests/interaction/InteractionTestSupport.h"

using interactiontest::InteractionTest;
using Events = std::vector<std::string>;

namespace {

// Each test makes a dispenser for one of three items, taps it or calls it directly, and checks the
// remaining count, the recorded events and the object that was handed out. The events accumulate
// in one list, so tests either clear it or compare counts before and after. Picks take game time,
// which is why the tests run seconds of frames between a tap and its result.
class CountedItemContainerTest : public InteractionTest {
protected:
    // Set in the constructor, so that it already holds when SetUp calls the base and Start.
    CountedItemContainerTest() { withController = true; }

    void SetUp() override {
        InteractionTest::SetUp();
        Start();
        RecordItemStreams();
        coin = ItemWithObject("Coin", "CoinObject", R"({"name": "Coin", "components": [
            {"type": "BoxCollider2D"}, {"type": "EventObject", "eventID": "Coin"},
            {"type": "Pickable", "obrainedItems": ["Coin"], "destroyObject": true}]})");
        jar = ItemWithObject("Jar", "JarObject", R"({"name": "Jar", "components": [
            {"type": "BoxCollider2D"}, {"type": "PickableOnHand", "itemData": "Jar"}]})");
        // Unlike the coin and the jar, this object has neither Pickable nor PickableOnHand, which
        // makes it the item that cannot be handed out.
        lever = ItemWithObject("Lever", "LeverObject", R"({"name": "Lever", "components": [
            {"type": "BoxCollider2D"}, {"type": "InteractableWithRequiredPosition"}]})");
        PlacePlayer({-1, 0});
    }

    CountedItemContainer& MakeDispenser(const std::shared_ptr<ItemData>& item, int count) {
        return Make<CountedItemContainer>("Dispenser", {0, 0}, {-1, 0}, [&](CountedItemContainer& made) {
            made.itemToObtain = item;
            made.itemCountLeft = count;
        });
    }
    // Taps the dispenser and lets the pick and the control lock end.
    bool Tap(CountedItemContainer& dispenser) {
        // Compares success counts because earlier taps stay in the list. The answer is taken right
        // after the tap, before any frame runs, so acceptance has to be decided inside
        // OnPointerTapped.
        const auto before = std::count(events.begin(), events.end(), "Dispenser:success");
        dispenser.OnPointerTapped({});
        const bool accepted = std::count(events.begin(), events.end(), "Dispenser:success") > before;
        RunSeconds(2);
        return accepted;
    }

    std::shared_ptr<ItemData> coin, jar, lever;
};

TEST_F(CountedItemContainerTest, TheCountRunsDownToEmpty) {
    struct Case {
        int count;
        std::vector<bool> taps;
        int left;
    };
    // A count of 2 accepts two taps, refuses the third and ends at 0. A count of -1 accepts each
    // tap and stays -1, so a negative count is an unlimited supply.
    const Case cases[] = {
        {2, {true, true, false}, 0},
        {-1, {true, true, true}, -1},
        {0, {false}, 0},
    };
    for (const Case& c : cases) {
        CountedItemContainer& dispenser = MakeDispenser(coin, c.count);
        // Cleared for each case, so that the picks counted below belong to this dispenser alone.
        events.clear();
        std::vector<bool> taps;
        for (std::size_t i = 0; i < c.taps.size(); ++i) taps.push_back(Tap(dispenser));
        EXPECT_EQ(taps, c.taps) << c.count;
        EXPECT_EQ(dispenser.itemCountLeft, c.left) << c.count;
        EXPECT_EQ(std::count(events.begin(), events.end(), "picked:Coin@Coin"),
                  std::count(c.taps.begin(), c.taps.end(), true))
            << c.count;
        // The next case makes another object named Dispenser, so this one is destroyed and a frame
        // run to carry that out.
        dispenser.Object().Destroy();
        RunFrames(1);
    }
}

TEST_F(CountedItemContainerTest, AHandedOutPickableStaysHiddenUntilItsPickFinishes) {
    CountedItemContainer& dispenser = MakeDispenser(coin, 2);
    dispenser.GetTransform().SetPosition({0, 0.5f, 0});
    PlacePlayer({-1, 0.5f});
    dispenser.OnPointerTapped({});
    // No frame has run since the tap: the object is made at once, under the name given in its JSON
    // and not that of the dispenser.
    engine::SceneObject* made = engine.FindObject("Coin");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->ActiveSelf());
    EXPECT_EQ(made->GetTransform().Position(), (engine::Vector3{0, 0.5f, 0}));

    std::vector<bool> activeWhenPicked;
    // Notes the active state at the moment of publishing, which could not be read afterwards
    // because the coin is destroyed.
    Messenger::ItemPicked.Subscribe([&](const Messenger::ItemInfo& info) { activeWhenPicked.push_back(info.second->ActiveSelf()); },
                                    dispenser.Object().SelfRef());
    RunSeconds(1.4);
    // Published before it is shown, then shown, then destroyed (destroyObject).
    EXPECT_EQ(activeWhenPicked, std::vector<bool>{false});
    EXPECT_TRUE(GameController::Inventory->Contains("Coin"));
    EXPECT_EQ(engine.FindObject("Coin"), nullptr);
}

TEST_F(CountedItemContainerTest, AHandedOutHeldObjectGoesToTheHand) {
    CountedItemContainer& dispenser = MakeDispenser(jar, 1);
    dispenser.OnPointerTapped({});
    engine::SceneObject* made = engine.FindObject("Jar");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->ActiveSelf());
    RunSeconds(1.2);
    // The hand refers to the component on the very object that was found hidden after the tap.
    EXPECT_EQ(player->OnHandObject().Get(), made->FindComponent<PickableOnHand>());
    EXPECT_TRUE(made->ActiveSelf());
    EXPECT_EQ(dispenser.itemCountLeft, 0);
}

TEST_F(CountedItemContainerTest, RefusesWhileHoldingOrWhenOffered) {
    CountedItemContainer& dispenser = MakeDispenser(coin, 2);
    dispenser.TryInteract(coin, {});
    RunSeconds(2);
    EXPECT_TRUE(Tap(dispenser));
    // From 2 to 1: only the plain tap used up a coin, so the offer before it took nothing from the
    // supply.
    EXPECT_EQ(dispenser.itemCountLeft, 1);

    engine::SceneObject& cup = engine.CreateObject("Cup");
    player->OnHandObject(cup.AddComponent<PickableOnHand>().SelfRef<PickableOnHand>());
    EXPECT_FALSE(dispenser.Interact(nullptr, {}));
    EXPECT_EQ(dispenser.itemCountLeft, 1);
    // The list is not cleared in this test, so the one refusal is the total for the offer, the tap
    // and the full hand.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Dispenser:refused"), 1);
}

TEST_F(CountedItemContainerTest, AnItemWithoutAPickableIsNotHandedOut) {
    CountedItemContainer& dispenser = MakeDispenser(lever, 3);
    events.clear();
    EXPECT_FALSE(Tap(dispenser));
    // The refusal comes before anything is used up: the count is still 3 and no Lever object is
    // left in the scene.
    EXPECT_EQ(dispenser.itemCountLeft, 3);
    EXPECT_EQ(engine.FindObject("Lever"), nullptr);
    EXPECT_EQ(events, (Events{"Dispenser:refused", "player:refuse"}));
}

TEST_F(CountedItemContainerTest, ChangeItemCountRefills) {
    CountedItemContainer& dispenser = MakeDispenser(coin, 0);
    EXPECT_FALSE(Tap(dispenser));
    // From 0, a change of 1 allows exactly one more tap, which brings the count back to 0.
    dispenser.ChangeItemCount(1);
    EXPECT_TRUE(Tap(dispenser));
    EXPECT_FALSE(Tap(dispenser));
    // The count is not held at zero: from 0, a change of -3 leaves -3.
    dispenser.ChangeItemCount(-3);
    EXPECT_EQ(dispenser.itemCountLeft, -3);
}

}  // namespace
