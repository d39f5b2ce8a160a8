// The base of interactive objects: walk to the required position, face the
// object, and resolve the interaction into success or refusal.
#include "interaction/InteractableWithRequiredPosition.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "interaction/PickableOnHand.h"
#include "tests/interaction/InteractionTestSupport.h"

using interactiontest::InteractionTest;
using interactiontest::ScriptedInteractable;
using Events = std::vector<std::string>;

namespace {

// Drives interactive objects through taps and direct TryInteract calls, and compares two records:
// offers, which a ScriptedInteractable fills when its Interact is asked, and events, which
// collects the object's outcome and the player's reaction in order. An offer reads item@held
// object, with a dash for none. The player starts at x -4, and Make takes the object's place first
// and its required position second. A tap out of range starts a walk and resolves on arrival, so
// those tests run frames before they check; a tap in range resolves within the call.
class InteractableWithRequiredPositionTest : public InteractionTest {};

TEST_F(InteractableWithRequiredPositionTest, TapWalksToThePositionThenFacesAndInteracts) {
    Start();
    auto& door = Make<ScriptedInteractable>("Door", {0, 0}, {-1, 0});

    // The walk from x -4 to -1 takes frames, so the offer list must still be empty right after the
    // tap.
    door.OnPointerTapped({});
    EXPECT_TRUE(door.offers.empty());
    ASSERT_TRUE(RunUntil([&] { return !door.offers.empty(); }));

    EXPECT_EQ(door.offers, Events{"-@-"});
    // The order matters: the object's success event comes before the player's reaction.
    EXPECT_EQ(events, (Events{"Door:success", "player:interact"}));
    EXPECT_FLOAT_EQ(PlayerPosition().x, -1);
    EXPECT_TRUE(player->FaceRight());
    EXPECT_FALSE(player->Controllable());

    // Standing there already, the next tap resolves at once.
    RunSeconds(1.5);
    // Events are cleared but offers are not, hence the count of 2 below. No frame runs between the
    // tap and the checks, which shows that nothing is deferred when the player is in range.
    events.clear();
    door.OnPointerTapped({});
    EXPECT_EQ(door.offers.size(), 2u);
    EXPECT_EQ(events, (Events{"Door:success", "player:interact"}));
}

// Each row gives the settings, how often Interact may be asked and the exact events. With
// alwaysRefuse the answer is true yet the result is a refusal with 0 calls, so the setting wins
// before Interact is reached.
TEST_F(InteractableWithRequiredPositionTest, ResolutionFollowsTheDecisionAndTheSettings) {
    struct Case {
        const char* name;
        bool alwaysRefuse;
        bool answer;
        bool animation;
        bool high;
        std::size_t interactCalls;
        Events expected;
    };
    const Case cases[] = {
        {"accepted", false, true, true, false, 1, {"X:success", "player:interact"}},
        {"accepted high", false, true, true, true, 1, {"X:success", "player:reach"}},
        {"accepted without animation", false, true, false, false, 1, {"X:success"}},
        {"refused", false, false, true, false, 1, {"X:refused", "player:refuse"}},
        {"always refuse never asks", true, true, true, false, 0, {"X:refused", "player:refuse"}},
    };
    Start();
    for (const Case& c : cases) {
        auto& x = Make<ScriptedInteractable>("X", {0, 0}, {-1, 0}, [&](ScriptedInteractable& made) {
            made.requirePosition = false;
            made.alwaysRefuse = c.alwaysRefuse;
            made.answer = c.answer;
            made.interactAnimationWhenSuccess = c.animation;
            made.highPosition = c.high;
        });
        // An accepted case with animation leaves the player locked, so control is given back
        // before the next case.
        player->Controllable(true);
        events.clear();
        x.TryInteract(nullptr, {});
        EXPECT_EQ(x.offers.size(), c.interactCalls) << c.name;
        EXPECT_EQ(events, c.expected) << c.name;
        x.Object().Destroy();
        RunFrames(1);
    }
}

TEST_F(InteractableWithRequiredPositionTest, TheBaseClassAcceptsEveryTap) {
    Start();
    auto& lamp = Make<InteractableWithRequiredPosition>("Lamp", {-3, 0}, {-4, 0});
    // The lamp's required position is where the player already stands, so neither tap needs a
    // walk; the 1.5 s lets the first reaction finish before the second tap.
    for (int tap = 0; tap < 2; ++tap) {
        lamp.OnPointerTapped({});
        RunSeconds(1.5);
    }
    EXPECT_EQ(events, (Events{"Lamp:success", "player:interact", "Lamp:success", "player:interact"}));
}

// A locked player blocks walking, not resolving. With the ignore setting the tap is dropped even
// in range; without it, an out of range tap fails to start a walk and leaves no refusal event
// either.
TEST_F(InteractableWithRequiredPositionTest, TapsWhileThePlayerIsLocked) {
    struct Case {
        const char* name;
        bool ignoreClick;
        bool inRange;
        Events expected;
    };
    const Case cases[] = {
        {"ignored in range", true, true, {}},
        {"ignored out of range", true, false, {}},
        {"out of range: the walk is refused", false, false, {}},
        {"in range: resolves at once", false, true, {"X:success", "player:interact"}},
    };
    Start();
    for (const Case& c : cases) {
        // In range puts the required position at x -4, under the player; out of range puts it at
        // 2, six units away.
        auto& x = Make<ScriptedInteractable>("X", {0, 0}, {c.inRange ? -4.0f : 2.0f, 0}, [&](ScriptedInteractable& made) {
            made.ignoreClickWhenNotPlayerNotControllable = c.ignoreClick;
        });
        player->Controllable(false);
        events.clear();
        x.OnPointerTapped({});
        // Gives a walk that should not have started time to show up in the position checked below.
        RunSeconds(4);
        EXPECT_EQ(events, c.expected) << c.name;
        EXPECT_FLOAT_EQ(PlayerPosition().x, -4) << c.name;
        x.Object().Destroy();
    }
}

TEST_F(InteractableWithRequiredPositionTest, WithoutARequiredPositionItResolvesWhereThePlayerStands) {
    Start();
    // The object and its position are nine units from the player, so the immediate success below
    // can come only from requirePosition being off.
    auto& x = Make<ScriptedInteractable>("X", {5, 0}, {5, 0}, [](ScriptedInteractable& made) { made.requirePosition = false; });
    x.OnPointerTapped({});
    EXPECT_EQ(events, (Events{"X:success", "player:interact"}));
    RunSeconds(1);
    EXPECT_FLOAT_EQ(PlayerPosition().x, -4);
}

// The offset (3, 4) has length 5, so radius 5 is in range and 4.99 is not. The offsets are exact
// in binary, so the cases where distance equals radius do not hinge on rounding.
TEST_F(InteractableWithRequiredPositionTest, RangeIsA2DDistanceWithTheRadiusIncluded) {
    struct Case {
        engine::Vector2 offset;
        float radius;
        bool inRange;
    };
    const Case cases[] = {
        {{3, 4}, 5, true},
        {{3, 4}, 4.99f, false},
        {{-0.5f, 0}, 0.5f, true},
        {{0, 0.5f}, 0.49f, false},
        {{0, 0}, 0, true},
    };
    Start();
    auto& x = Make<ScriptedInteractable>("X", {0, 0}, {-6, -3});
    for (const Case& c : cases) {
        x.errorRadius = c.radius;
        // Range is measured from the required position, not from the object at the origin. Offset
        // (3, 4) puts the player at (-3, 1), about 3.16 from the object, which would wrongly count
        // as within 4.99.
        PlacePlayer(engine::Vector2{-6, -3} + c.offset);
        EXPECT_EQ(x.PlayerWithinRange(), c.inRange) << c.offset.x << "," << c.offset.y << " r " << c.radius;
    }
}

TEST_F(InteractableWithRequiredPositionTest, AnotherWalkCancelsTheInteractionSilently) {
    Start();
    auto& door = Make<ScriptedInteractable>("Door", {2, 0}, {1, 0});
    door.OnPointerTapped({});
    // Half a second leaves the player still on the way to x 1, so the next walk replaces one in
    // progress.
    RunSeconds(0.5);
    // As a tap on the ground does.
    player->TryMoveToLocation({-2, 2, 0});
    RunSeconds(5);
    EXPECT_TRUE(door.offers.empty());
    // Being replaced is not a refusal: neither the door's refused event nor the player's refuse
    // reaction may appear.
    EXPECT_TRUE(events.empty());
}

// The second tap takes over the pending interaction. A is dropped without an event, and B resolves
// once although its walk began in the middle of another.
TEST_F(InteractableWithRequiredPositionTest, OfTwoTappedBeforeArrivingOnlyTheSecondResolves) {
    Start();
    auto& a = Make<ScriptedInteractable>("A", {0, 2}, {-1, 2});
    auto& b = Make<ScriptedInteractable>("B", {0, -2}, {-1, -2});
    a.OnPointerTapped({});
    RunSeconds(0.3);
    b.OnPointerTapped({});
    RunSeconds(5);
    EXPECT_TRUE(a.offers.empty());
    EXPECT_EQ(b.offers.size(), 1u);
    EXPECT_EQ(events, (Events{"B:success", "player:interact"}));
}

TEST_F(InteractableWithRequiredPositionTest, ArrivingShortOfThePositionRefusesWithoutTheRefusalEvent) {
    Start();
    // Off the floor: the walk ends on the floor's edge.
    auto& x = Make<ScriptedInteractable>("X", {0, 9}, {0, 8});
    x.OnPointerTapped({});
    RunSeconds(6);
    EXPECT_TRUE(x.offers.empty());
    // Interact was not asked and X:refused is absent; the player's own reaction is the whole
    // outcome when the walk ends out of range.
    EXPECT_EQ(events, Events{"player:refuse"});
}

TEST_F(InteractableWithRequiredPositionTest, ARequiredPositionFarFromTheMeshIsRefusedAtOnce) {
    Start();
    // Farther from the floor than any walk can be placed.
    auto& far = Make<ScriptedInteractable>("Far", {0, 60}, {0, 59});
    // The checks follow without a frame in between, so the refusal has to come from the failed
    // start of the walk and not from an arrival.
    far.OnPointerTapped({});
    EXPECT_TRUE(far.offers.empty());
    EXPECT_EQ(events, Events{"player:refuse"});
    EXPECT_FALSE(player->IsMoving());
}

// Switching off covers more than taps: a direct TryInteract is dropped too, without a refusal
// event. Once switched on again, the same offer gets through as Key@-, an item with no held
// object.
TEST_F(InteractableWithRequiredPositionTest, NotInteractableSwitchesTheColliderAndIgnoresOffers) {
    Start();
    auto& x = Make<ScriptedInteractable>("X", {0, 0}, {0, 0}, [](ScriptedInteractable& made) { made.requirePosition = false; });
    auto* collider = x.Object().FindComponent<engine::Collider2D>();

    x.Interactable(false);
    EXPECT_FALSE(collider->Enabled());
    x.TryInteract(Item("Key"), {});
    EXPECT_TRUE(x.offers.empty());
    EXPECT_TRUE(events.empty());

    x.Interactable(true);
    EXPECT_TRUE(collider->Enabled());
    x.TryInteract(Item("Key"), {});
    EXPECT_EQ(x.offers, Events{"Key@-"});
}

TEST_F(InteractableWithRequiredPositionTest, NotInteractableSwitchesTheTapAreaAndKeepsTheSolidCollider) {
    // A crate: a solid collider that rides the rollers beside a larger trigger as its tap area.
    Start();
    // Both listing orders are tried so that picking the first collider found cannot pass; the
    // trigger flag has to decide.
    for (const bool triggerFirst : {true, false}) {
        SCOPED_TRACE(triggerFirst ? "trigger listed first" : "solid collider listed first");
        auto& x = Make<ScriptedInteractable>(triggerFirst ? "A" : "B", {0, 0}, {0, 0},
                                             [](ScriptedInteractable& made) { made.Object().AddComponent<engine::BoxCollider2D>(); });
        const std::vector<engine::BoxCollider2D*> colliders = x.Object().FindComponents<engine::BoxCollider2D>();
        ASSERT_EQ(colliders.size(), 2u);
        engine::BoxCollider2D* tapArea = colliders[triggerFirst ? 0 : 1];
        engine::BoxCollider2D* solid = colliders[triggerFirst ? 1 : 0];
        // The flag is set after the object has been made, so it must be looked at no earlier than
        // the first Interactable call below.
        tapArea->SetTrigger(true);

        x.Interactable(false);
        EXPECT_FALSE(tapArea->Enabled());
        EXPECT_TRUE(solid->Enabled());
        x.Interactable(true);
        EXPECT_TRUE(tapArea->Enabled());
        EXPECT_TRUE(solid->Enabled());
    }
}

TEST_F(InteractableWithRequiredPositionTest, AnObjectMadeNonInteractableDuringTheWalkStillResolves) {
    Start();
    auto& x = Make<ScriptedInteractable>("X", {0, 0}, {-1, 0});
    x.OnPointerTapped({});
    RunSeconds(0.5);
    // Switching off blocks new offers, as the tests above show, but an interaction whose walk is
    // already under way keeps its right to resolve on arrival.
    x.Interactable(false);
    RunSeconds(2);
    EXPECT_EQ(x.offers, Events{"-@-"});
}

// The object stands at x 0. In the first row the player shares x -1 with the required position;
// facing that position would give left, as equal x does, while facing the object gives right.
TEST_F(InteractableWithRequiredPositionTest, ThePlayerFacesTheObjectNotItsRequiredPosition) {
    struct Case {
        float playerX;
        float spotX;
        bool faceRight;
    };
    const Case cases[] = {
        {-1, -1, true},
        {1, 1, false},
        {0, 0, false},   // same x faces left
        {-0.5f, 3, true},  // the spot lies right of the object; the object counts
    };
    Start();
    for (const Case& c : cases) {
        auto& x = Make<ScriptedInteractable>("X", {0, 0}, {c.spotX, 0});
        PlacePlayer({c.spotX, 0});
        player->Controllable(true);
        // Starts the player facing the wrong way, so a case passes only if the interaction turns
        // it.
        player->FaceRight(!c.faceRight);
        // Moves the player off the required position by its transform, which matters for the last
        // row, where the position is at 3 and the player at -0.5.
        player->GetTransform().SetPosition({c.playerX, 0, 2});
        // Keeps the last row from walking to x 3 first, which would change the side the object is
        // on.
        x.requirePosition = false;
        x.TryInteract(nullptr, {});
        EXPECT_EQ(player->FaceRight(), c.faceRight) << c.playerX;
        x.Object().Destroy();
        RunFrames(1);
    }
}

// An empty reference falls back to interacting in place instead of refusing. Both tries reach
// Interact, yet the error is logged once for the two, and it names the object.
TEST_F(InteractableWithRequiredPositionTest, AMissingRequiredPositionIsReportedOnceAndInteractsInPlace) {
    Start();
    auto& x = Make<ScriptedInteractable>("Shelf", {3, 0}, {3, 0});
    x.requiredPosition = {};
    engine::LogCapture log;
    x.TryInteract(nullptr, {});
    RunSeconds(2);
    x.TryInteract(nullptr, {});
    EXPECT_EQ(x.offers.size(), 2u);
    EXPECT_FLOAT_EQ(PlayerPosition().x, -4);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Shelf"));
}

TEST_F(InteractableWithRequiredPositionTest, ATapWhileHoldingOffersTheHeldObjectAndItsItem) {
    Start();
    engine::SceneObject& cup = engine.CreateObject("Cup");
    auto& held = cup.AddComponent<PickableOnHand>();
    held.itemData = Item("Mug");
    // Puts the cup in the hand directly, without a pick; the clear that follows keeps anything
    // this recorded out of the final check.
    player->OnHandObject(held.SelfRef<PickableOnHand>());
    events.clear();

    auto& x = Make<ScriptedInteractable>("X", {0, 0}, {-4, 0});
    x.OnPointerTapped({});
    EXPECT_EQ(x.offers, Events{"Mug@Cup"});
    // The player's reactions are muted while it holds something; the events are not.
    EXPECT_EQ(events, Events{"X:success"});
}

// Interact turns highPosition on and the success listener turns the animation on. Reading
// highPosition too early would give player:interact, and reading the animation setting before the
// success event would give no player reaction at all.
TEST_F(InteractableWithRequiredPositionTest, SettingsChangedByInteractAreReadAfterIt) {
    Start();
    auto& x = Make<ScriptedInteractable>("X", {0, 0}, {-4, 0});
    x.duringInteract = [&] { x.highPosition = true; };
    x.onInteractedSuccess.AddListener([&] { x.interactAnimationWhenSuccess = true; });
    x.interactAnimationWhenSuccess = false;
    x.OnPointerTapped({});
    EXPECT_EQ(events, (Events{"X:success", "player:reach"}));
}

}  // namespace
