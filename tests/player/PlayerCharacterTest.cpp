// The player character: walking over the mesh to exact points, facing, the
// control lock, the hand, stages and the speed upgrade.
#include "player/PlayerCharacter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameController.h"
#include "game/LevelContainer.h"
#include "interaction/PickableOnHand.h"
#include "tests/player/PlayerTestSupport.h"
#include "utils/VeskTime.h"

using engine::Vector3;
using playertest::PlayerTest;

namespace {

// Runs the character in a small scene with a real navigation mesh, frame by frame, and checks its
// position, facing, control lock, hand and move speed. Record attaches listeners that write each
// event into one list, so the tests can compare the order of events as well as their number. Times
// are checked shortly before and shortly after the moment something should happen. PlayerStageTest
// adds the game controller and a level with a stage number, for the speed rules.
class PlayerCharacterTest : public PlayerTest {
protected:
    // Records the character's events in order.
    void Record() {
        // The listeners see just what happens after Record, and a second call in the same test
        // would write each event twice.
        player->onIsMovingChanged.Add([this](bool moving) { events.push_back(moving ? "moving" : "stopped"); });
        player->onInteract.Add([this](bool up) { events.push_back(up ? "interact up" : "interact"); });
        player->onRefuse.Add([this] { events.push_back("refuse"); });
        player->onPut.Add([this] { events.push_back("put"); });
        player->onDestroy.Add([this] { events.push_back("destroy"); });
        player->onHandHoldChanged.Add([this](bool holding) { events.push_back(holding ? "holding" : "empty"); });
    }

    // A held object near the player, put straight into the hand.
    PickableOnHand& Hold(const std::string& name = "Cup") {
        PickableOnHand& cup = MakePickable(name);
        player->OnHandObject(cup.SelfRef<PickableOnHand>());
        // Drops the "holding" event that the setup itself caused, so a test sees the events of its
        // own action alone.
        events.clear();
        return cup;
    }
    PickableOnHand& MakePickable(const std::string& name) {
        engine::SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition({1, 1, 0});
        engine::SceneObject& marker = engine.CreateObject(name + "Marker", &object);
        // The marker sits 0.5 below the object, at (1, 0.5) in the world. Dropping lines up this
        // point, not the object's own origin, with the character.
        marker.GetTransform().SetLocalPosition({0, -0.5f, 0});
        auto& pickable = object.AddComponent<PickableOnHand>();
        pickable.requiredPosition = marker.TransformRef();
        return pickable;
    }

    std::vector<std::string> events;
};

TEST_F(PlayerCharacterTest, WalksToTheTappedPointAndEndsExactlyOnIt) {
    StartLevel();
    Record();
    int arrivals = 0;
    // The z of 99 must have no effect: the walk uses x and y, and the character keeps its own z of
    // 2.
    player->TryMoveToLocation({3, 1.5f, 99}, [&] { ++arrivals; });
    EXPECT_FALSE(player->IsMoving());  // only the first walking step sets it

    RunFrames(10);
    EXPECT_TRUE(player->IsMoving());
    EXPECT_GT(PlayerPosition().x, -4);
    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }));
    EXPECT_EQ(PlayerPosition(), (Vector3{3, 1.5f, 2}));  // its own z stays
    EXPECT_FALSE(player->IsMoving());
    EXPECT_TRUE(player->FaceRight());
    EXPECT_EQ(events, (std::vector<std::string>{"moving", "stopped"}));
    // Keeps running after the arrival to show that the completion is not called again.
    RunSeconds(1);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(PlayerCharacterTest, WalksAtTheAgentsSpeed) {
    StartLevel();
    // The goal is 8 units away, 4 s at this speed, so the character is still walking when
    // measured. 119 of the 120 frames move it: -4 + 2 * 119 / 60 is about -0.03.
    player->TryMoveToLocation({4, 0, 0});
    RunSeconds(2);
    // 2 units per second, less the frame in which the path is planned.
    EXPECT_NEAR(PlayerPosition().x, -4 + 2 * (2 - playertest::kFrame), 0.05f);
}

TEST_F(PlayerCharacterTest, OnlyTheLatestWalksCompletionIsCalled) {
    StartLevel();
    std::vector<std::string> arrived;
    player->TryMoveToLocation({0, 0, 0}, [&] { arrived.push_back("first"); });
    RunFrames(5);
    // Replaces the first walk, whose completion is dropped and not called early. The 3 s run
    // afterwards are longer than the 2 s the first walk would have needed, so a late call would
    // show.
    player->TryMoveToLocation({-4, 2, 0}, [&] { arrived.push_back("second"); });
    ASSERT_TRUE(RunUntil([&] { return !arrived.empty(); }));
    RunSeconds(3);
    EXPECT_EQ(arrived, (std::vector<std::string>{"second"}));
    EXPECT_EQ(PlayerPosition().XY(), (engine::Vector2{-4, 2}));
}

TEST_F(PlayerCharacterTest, AWalkWithinTheStoppingDistanceArrivesAtOnceWithoutMoving) {
    StartLevel();
    Record();
    int arrivals = 0;
    // The point is about 0.054 away, inside the stopping distance of 0.1. The character is still
    // put exactly on it, but no walking step happens and so no moving event.
    player->TryMoveToLocation({-3.95f, 0.02f, 0}, [&] { ++arrivals; });
    RunFrames(1);  // the path is planned
    EXPECT_EQ(arrivals, 0);
    RunFrames(1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(PlayerPosition().XY(), (engine::Vector2{-3.95f, 0.02f}));
    EXPECT_TRUE(events.empty());  // IsMoving never became true
}

TEST_F(PlayerCharacterTest, AWalkAfterAnotherStartsFromTheSnappedPointWithoutAStepBackOrATurn) {
    StartLevel();
    bool arrived = false;
    player->TryMoveToLocation({0, 0, 0}, [&] { arrived = true; });
    ASSERT_TRUE(RunUntil([&] { return arrived; }));
    ASSERT_TRUE(player->FaceRight());
    // The agent stands where the character was snapped, not short of it.
    EXPECT_EQ(Agent().NextPosition(), PlayerPosition().XY());

    arrived = false;
    // Straight down from (0, 0), so x should stay at 0. An agent left up to 0.1 short of the first
    // goal would pull the character to a negative x and could turn it left.
    player->TryMoveToLocation({0, -3, 0}, [&] { arrived = true; });
    float leftmost = 0;
    bool turned = false;
    ASSERT_TRUE(RunUntil([&] {
        leftmost = std::min(leftmost, PlayerPosition().x);
        turned = turned || !player->FaceRight();
        return arrived;
    }));
    // The small allowance is for rounding in the float positions.
    EXPECT_GE(leftmost, -1e-4f);
    EXPECT_FALSE(turned);
    EXPECT_EQ(PlayerPosition().XY(), (engine::Vector2{0, -3}));
}

TEST_F(PlayerCharacterTest, AWalkThatCannotBePlacedOnTheMeshArrivesAtOnceWhereTheCharacterStands) {
    struct Case {
        const char* name;
        engine::Vector2 to;
        bool withoutMesh;
    };
    // The floor ends at y 5, so (0, 60) lies 55 units off the mesh. The second row has a reachable
    // point but no mesh to place it on.
    const Case cases[] = {
        {"beyond the projection range", {0, 60}, false},
        {"no mesh in the scene", {2, 0}, true},
    };
    for (const Case& c : cases) {
        // Loads the level anew for each row, which also replaces the player pointer and brings
        // back a Navigation object switched off before.
        StartLevel();
        if (c.withoutMesh) engine.FindObject("Navigation")->SetActive(false);
        player->TryMoveToLocation({2, 0, 0});
        RunFrames(10);  // a walk in progress is replaced
        const Vector3 before = PlayerPosition();
        int arrivals = 0;
        player->TryMoveToLocation({c.to.x, c.to.y, 0}, [&] { ++arrivals; });
        // No frame has run since the request, so the completion was called inside
        // TryMoveToLocation itself. The second check, a second later, rules out another call.
        EXPECT_EQ(arrivals, 1) << c.name;
        EXPECT_FALSE(player->IsMoving()) << c.name;
        RunSeconds(1);
        EXPECT_EQ(arrivals, 1) << c.name;
        EXPECT_FALSE(player->IsMoving()) << c.name;
        EXPECT_EQ(PlayerPosition(), before) << c.name;
    }
}

TEST_F(PlayerCharacterTest, FacingChangesOnlyBeyondTheDeadZone) {
    StartLevel();
    struct Case {
        engine::Vector2 to;
        bool facingBefore;
        bool facingAfter;
    };
    // In the third row 0.01 to the left is spread over 3 units of climb, about 90 frames, so each
    // step moves sideways by some 0.0001, too little to turn the character.
    const Case cases[] = {
        {{-4, 3}, true, true},    // straight up keeps right
        {{-4, -3}, false, false}, // straight down keeps left
        {{-4.01f, 3}, true, true},  // drifting 0.01 left over the walk
        {{2, 0}, false, true},
        {{-6, 0}, true, false},
    };
    for (const Case& c : cases) {
        // The character and its agent hold separate positions, so both are put back; otherwise the
        // agent would plan from where the last row ended.
        player->SetPositionXY({-4, 0, 0});
        Agent().Warp({-4, 0});
        player->FaceRight(c.facingBefore);
        bool arrived = false;
        player->TryMoveToLocation({c.to.x, c.to.y, 0}, [&] { arrived = true; });
        ASSERT_TRUE(RunUntil([&] { return arrived; }));
        EXPECT_EQ(player->FaceRight(), c.facingAfter) << "to " << c.to.x << ", " << c.to.y;
    }
}

TEST_F(PlayerCharacterTest, SeveralMoveDeltasInOneFrameWalkAsOneRequest) {
    StartLevel();
    int arrivals = 0;
    // This request would arrive where the character stands, but it needs a frame to plan, and the
    // deltas replace it before that. They add up to (2, 2), which from (-4, 0) leads to (-2, 2).
    player->TryMoveToLocation({-4, 0, 0}, [&] { ++arrivals; });
    player->AddMoveDelta({1, 0, 0});
    player->AddMoveDelta({1, 1, 0});
    player->AddMoveDelta({0, 1, 0});
    ASSERT_TRUE(RunUntil([&] { return !player->IsMoving() && PlayerPosition().XY() == engine::Vector2{-2, 2}; }));
    EXPECT_EQ(arrivals, 0);  // the delta walk replaced the first request and has no completion
}

TEST_F(PlayerCharacterTest, ATapWhileLockedIsIgnoredAndTheCurrentWalkGoesOn) {
    StartLevel();
    std::vector<std::string> arrived;
    player->TryMoveToLocation({0, 0, 0}, [&] { arrived.push_back("first"); });
    RunFrames(3);
    // The lock lasts 30 frames and the walk about 2 s, so the walk carries on through the lock and
    // ends after it.
    player->SetUncontrollableFor(0.5f);
    player->TryMoveToLocation({-4, 4, 0}, [&] { arrived.push_back("ignored"); });
    player->AddMoveDelta({0, -3, 0});  // a delta while locked is consumed, not kept
    ASSERT_TRUE(RunUntil([&] { return !arrived.empty(); }));
    EXPECT_EQ(arrived, (std::vector<std::string>{"first"}));
    EXPECT_EQ(PlayerPosition().XY(), (engine::Vector2{0, 0}));
    RunSeconds(1);
    EXPECT_TRUE(player->Controllable());
    // Control has been back for a while by now. A delta kept from the lock would have moved the
    // character down 3 units.
    EXPECT_EQ(PlayerPosition().XY(), (engine::Vector2{0, 0}));
}

TEST_F(PlayerCharacterTest, LockTimerRules) {
    StartLevel();
    // A lock does not extend or shorten a lock in force.
    player->SetUncontrollableFor(1.4f);
    RunSeconds(0.5);
    // Checked at 1.3 s and 1.45 s, the first lock still ends at 1.4 s. The 5 s run afterwards show
    // that the refused lock was not put off until later either.
    player->SetUncontrollableFor(5);
    RunSeconds(0.8);
    EXPECT_FALSE(player->Controllable());
    RunSeconds(0.15);
    EXPECT_TRUE(player->Controllable());
    RunSeconds(5);
    EXPECT_TRUE(player->Controllable());

    // Setting Controllable directly does not cancel the pending timer.
    player->SetUncontrollableFor(1.4f);
    RunSeconds(0.3);
    // Control is given back at 0.3 s and taken again at 0.6 s. The timer from the start keeps
    // counting: still locked at 1.3 s, released at 1.45 s, although the second lock had no time of
    // its own.
    player->Controllable(true);
    RunSeconds(0.3);
    player->Controllable(false);
    RunSeconds(0.7);
    EXPECT_FALSE(player->Controllable());
    RunSeconds(0.15);
    EXPECT_TRUE(player->Controllable());
}

TEST_F(PlayerCharacterTest, ARefusalDuringACutsceneLockStartsNoTimer) {
    StartLevel();
    Record();
    player->Controllable(false);
    // The refusal is still announced, but with a lock already in force its 1.8 s timer is not
    // started. Such a timer would have ended the cutscene's lock before the 3 s are over.
    player->Refuse();
    EXPECT_EQ(events, (std::vector<std::string>{"refuse"}));
    RunSeconds(3);
    EXPECT_FALSE(player->Controllable());
}

TEST_F(PlayerCharacterTest, ActionsStopTheWalkAndLockForTheirAnimation) {
    StartLevel();
    Record();
    struct Case {
        std::function<void()> act;
        const char* event;
        double lock;
    };
    const Case cases[] = {
        {[this] { player->Interact(false); }, "interact", 1.4},
        {[this] { player->Interact(true); }, "interact up", 1.4},
        {[this] { player->Refuse(); }, "refuse", 1.8},
    };
    for (const Case& c : cases) {
        int arrivals = 0;
        // Heads for the far side, so the goal is at least 4 units away and the 20 frames, at most
        // 0.67 units, cannot reach it before the action.
        player->TryMoveToLocation({PlayerPosition().x > 0 ? -4.0f : 4.0f, 0, 0}, [&] { ++arrivals; });
        RunFrames(20);
        ASSERT_TRUE(player->IsMoving());
        events.clear();
        const Vector3 stoppedAt = PlayerPosition();

        c.act();
        // The order matters: the walk ends before the action is announced, so a listener to the
        // action finds the character standing.
        EXPECT_EQ(events, (std::vector<std::string>{"stopped", c.event}));
        EXPECT_TRUE(Agent().IsStopped());
        // Looks 0.1 s before the end of the lock and 0.05 s after it: for 1.4 s that is at 1.3 s
        // and 1.45 s. The walk does not resume and its completion is dropped.
        RunSeconds(c.lock - 0.1);
        EXPECT_FALSE(player->Controllable()) << c.event;
        EXPECT_EQ(PlayerPosition(), stoppedAt);
        RunSeconds(0.15);
        EXPECT_TRUE(player->Controllable()) << c.event;
        EXPECT_EQ(arrivals, 0);
    }
}

TEST_F(PlayerCharacterTest, WithAnObjectInTheHandInteractAndRefuseDoNothingAtAll) {
    StartLevel();
    Hold();
    player->TryMoveToLocation({4, 0, 0});
    RunFrames(20);
    // Recording starts once the cup is held and the walk is under way, so their own events stay
    // out of the list and an empty list means that neither call did anything.
    Record();
    player->Interact(true);
    player->Refuse();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(player->Controllable());
    EXPECT_FALSE(Agent().IsStopped());
    EXPECT_TRUE(player->IsMoving());
}

TEST_F(PlayerCharacterTest, APickedObjectReachesTheHandAfterOnePointTwoSecondsAndControlReturnsAtOnePointFour) {
    StartLevel();
    Record();
    PickableOnHand& cup = MakePickable("Cup");
    // Hidden at first, to show that reaching the hand is what makes the object active again.
    cup.Object().SetActive(false);
    player->PickObjectOnHand(cup);
    EXPECT_FALSE(player->Controllable());

    // The checks fall at 1.15 s, 1.25 s and 1.45 s, around the two moments of 1.2 s and 1.4 s. In
    // between the hand is full while control is still locked.
    RunSeconds(1.15);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(player->OnHandObject().Get(), nullptr);
    RunSeconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"holding"}));
    EXPECT_EQ(player->OnHandObject().Get(), &cup);
    EXPECT_TRUE(cup.Object().ActiveSelf());
    EXPECT_EQ(cup.Object().Parent(), engine.FindObject("Hand"));
    EXPECT_FALSE(player->Controllable());

    RunSeconds(0.2);
    EXPECT_TRUE(player->Controllable());
    // Checked at the end and not on arrival: by now the object rests exactly on the hand point,
    // its new parent.
    EXPECT_EQ(cup.GetTransform().LocalPosition(), (Vector3{0, 0, 0}));
}

TEST_F(PlayerCharacterTest, APickWhoseObjectIsGoneLeavesTheHandEmpty) {
    StartLevel();
    Record();
    PickableOnHand& cup = MakePickable("Cup");
    player->PickObjectOnHand(cup);
    // The object goes while the pick is still waiting for its 1.2 s. The hand then takes nothing
    // and announces nothing, yet the lock runs out as usual.
    cup.Object().Destroy();
    RunSeconds(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(player->OnHandObject().Get(), nullptr);
    EXPECT_TRUE(player->Controllable());
}

TEST_F(PlayerCharacterTest, DroppingPutsTheObjectsMarkerOnTheCharacterWhicheverWayItFaces) {
    StartLevel();
    Record();
    for (bool facingRight : {false, true}) {
        PickableOnHand& cup = Hold(facingRight ? "RightCup" : "LeftCup");
        player->FaceRight(facingRight);
        player->DropOnHandObject();
        // The hand is reported empty before the put is announced, and both happen inside the call;
        // the object's movement follows over the next frames.
        EXPECT_EQ(events, (std::vector<std::string>{"empty", "put"}));
        EXPECT_EQ(player->OnHandObject().Get(), nullptr);
        EXPECT_FALSE(player->Controllable());
        RunSeconds(0.3);
        // Held at (1, 1) with its marker 0.5 lower; the character stands at (-4, 0).
        EXPECT_NEAR(cup.GetTransform().Position().x, -4, 1e-4f);
        // The marker is 0.5 below the object, so a marker at the feet puts the object 0.5 above
        // them; the expected height is 0.02 less, 0.48. The marker has no sideways offset, so x is
        // the character's own.
        EXPECT_NEAR(cup.GetTransform().Position().y, 0.5f - 0.02f, 1e-4f);
        RunSeconds(1.2);
        EXPECT_TRUE(player->Controllable());
    }
}

TEST_F(PlayerCharacterTest, DestroyingThrowsTheObjectTwoUnitsToTheFacedSide) {
    StartLevel();
    Record();
    for (bool facingRight : {false, true}) {
        PickableOnHand& cup = Hold(facingRight ? "RightCup" : "LeftCup");
        // A start value that no throw reaches, so the checks below fail if the object is not
        // destroyed within 0.3 s.
        engine::Vector2 landed{99, 99};
        // The position is taken inside the event, while the object still exists; the cup must not
        // be used after that.
        cup.onDestroyed.AddListener([&] { landed = cup.GetTransform().Position().XY(); });
        player->FaceRight(facingRight);
        player->DestroyOnHandObject();
        EXPECT_EQ(events, (std::vector<std::string>{"empty", "destroy"}));
        EXPECT_FALSE(player->Controllable());
        RunSeconds(0.3);
        // The character stands at x -4, so two units to the right is -2 and two to the left is -6,
        // at the height of its feet.
        EXPECT_NEAR(landed.x, facingRight ? -2 : -6, 1e-4f);
        EXPECT_NEAR(landed.y, 0, 1e-4f);
        RunSeconds(1.2);
        EXPECT_TRUE(player->Controllable());
    }
}

TEST_F(PlayerCharacterTest, DroppingOrDestroyingWithAnEmptyHandDoesNothing) {
    StartLevel();
    Record();
    player->DropOnHandObject();
    player->DestroyOnHandObject();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(player->Controllable());
}

TEST_F(PlayerCharacterTest, TheHandChangesAnnounceOnlyRealChanges) {
    StartLevel();
    Record();
    PickableOnHand& cup = MakePickable("Cup");
    player->OnHandObject(cup.SelfRef<PickableOnHand>());
    // Giving the hand the object it already holds is no change and adds no event.
    player->OnHandObject(cup.SelfRef<PickableOnHand>());
    cup.Object().Destroy();
    RunFrames(1);
    player->OnHandObject({});  // a destroyed object already counts as none
    EXPECT_EQ(events, (std::vector<std::string>{"holding"}));
}

// Adds the game controller, a level of stage 1 and listeners that note which stage events ran.
// Tests call StartWithStages in place of StartLevel.
class PlayerStageTest : public PlayerCharacterTest {
protected:
    void SetUp() override {
        PlayerCharacterTest::SetUp();
        // StartLevel reads this flag and then loads the menu scene before the level, so it has to
        // be set before the level is started.
        withController = true;
    }
    // A level of stage 1; the player has four stage events, of which only
    // stage 1 sets a speed (3).
    void StartWithStages(bool upgrade) {
        // Runs after the level is loaded but before its first frame. The first frame applies the
        // stage, so listeners or an upgrade added later would miss it.
        beforeFirstFrame = [this, upgrade] {
            player->onStageInitialization.resize(4);
            for (std::size_t i = 0; i < 4; ++i)
                player->onStageInitialization[i].AddListener([this, i] {
                    stagesRun.push_back(static_cast<int>(i));
                    if (i == 1) Agent().speed = 3;
                });
            if (upgrade) GameController::Instance->SetAdsWatchedAndGiveUpgrade();
        };
        StartLevel(R"({"name": "Level", "components": [{"type": "LevelContainer", "stageNumber": 1}]})");
    }
    std::vector<int> stagesRun;
};

TEST_F(PlayerStageTest, TheFirstFrameAppliesTheLevelsStageThenStops) {
    StartWithStages(false);
    EXPECT_EQ(stagesRun, (std::vector<int>{1}));
    // The scene gives the agent a speed of 2; the 3 shows that the stage 1 event ran and replaced
    // it.
    EXPECT_FLOAT_EQ(player->MoveSpeed(), 3);
    EXPECT_FALSE(player->IsMoving());
    EXPECT_TRUE(Agent().IsStopped());
    EXPECT_FALSE(Agent().updatePosition);
}

TEST_F(PlayerStageTest, TheSpeedUpgradeMultipliesAfterTheStageEventOnEveryCall) {
    StartWithStages(true);
    EXPECT_FLOAT_EQ(player->MoveSpeed(), 3 * 1.25f);

    // A stage beyond the list: no stage event, the upgrade still applies.
    player->InitializeForStage(7);
    // With four events the valid stages are 0 to 3, so 7 runs none. The speed is still multiplied
    // from its current value: 3.75 becomes 4.6875, and the next call makes it 5.859375.
    EXPECT_EQ(stagesRun, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(player->MoveSpeed(), 3 * 1.25f * 1.25f);
    // A stage event that sets no speed: multiplied again.
    player->InitializeForStage(2);
    EXPECT_FLOAT_EQ(player->MoveSpeed(), 3 * 1.25f * 1.25f * 1.25f);
    // One that sets it starts over.
    player->InitializeForStage(1);
    // The event sets 3 before the factor is applied, so the result is 3.75 again whatever the
    // earlier calls had built up.
    EXPECT_FLOAT_EQ(player->MoveSpeed(), 3 * 1.25f);
    player->InitializeForStage(-1);
    // Stage -1 is outside the list as well and adds no entry.
    EXPECT_EQ(stagesRun, (std::vector<int>{1, 2, 1}));
}

TEST_F(PlayerStageTest, AnExpiredUpgradeLeavesTheSpeedAlone) {
    StartWithStages(false);
    // Given after the first frame, so the speed of 3 has no factor in it yet.
    GameController::Instance->SetAdsWatchedAndGiveUpgrade();
    // Moves the test clock 100 s ahead without running frames, past the end of the upgrade. The
    // event of stage 0 sets no speed, so the 3 from stage 1 must remain, where a running upgrade
    // would give 3.75.
    gametest::ClockTicks() += VeskUtils::VeskTime::SecToTicks(100);
    player->InitializeForStage(0);
    EXPECT_FLOAT_EQ(player->MoveSpeed(), 3);
}

}  // namespace
