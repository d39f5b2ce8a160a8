// The player commands: walking under command in both forms, waiting for
// control to come back, moving the player's object past navigation.
#include <gtest/gtest.h>

#include "commands/PlayerCommands.h"
#include "tests/commands/CommandTestSupport.h"

namespace {

using commandtest::Sequence;
using commandtest::Step;
using commandtest::Steps;
using Labels = std::vector<std::string>;

class PlayerCommandsTest : public commandtest::CommandTest {
protected:
    // Each test's scene holds "Spot" at (2, 1) and one sequence named "Cutscene". The tests look
    // up both names and compare positions with these numbers, so they must change together.
    void StartWith(const std::vector<std::string>& steps) {
        Start(R"({"name": "Spot", "position": [2, 1, 0]},
)" + Sequence("Cutscene", steps));
    }
};

TEST_F(PlayerCommandsTest, GoToTakesControlForTheWalkAndABlockingOneGivesItBackOnArrival) {
    struct Case {
        bool block;
        bool controllableBefore;
        bool controllableAfter;
    };
    // A blocking walk restores what was there before: control that was off stays off after
    // arrival. The last case starts with control on and still ends with it off, because a walk
    // that does not block leaves giving it back to someone else.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        Steps().clear();
        StartWith({Step("CommandPlayerGoTo", std::string(R"("Spot", )") + (c.block ? "true" : "false")),
                   Step("Mark", R"("arrived")")});
        player->Controllable(c.controllableBefore);
        Seq("Cutscene").Execute();
        EXPECT_FALSE(player->Controllable()) << "no redirecting the walk";
        // Without blocking, the mark is already made when Execute returns; with it, the mark has
        // to wait for the arrival.
        EXPECT_EQ(Steps().empty(), c.block);
        ASSERT_TRUE(RunUntil(
            [&] {
                engine::Vector3 at = PlayerPosition();
                return !player->IsMoving() && std::abs(at.x - 2) < 1e-4f && std::abs(at.y - 1) < 1e-4f;
            },
            10));
        EXPECT_EQ(Steps(), (Labels{"arrived"}));
        RunFrames(1);
        EXPECT_EQ(player->Controllable(), c.controllableAfter) << "block " << c.block;
    }
}

TEST_F(PlayerCommandsTest, ABlockingGoToWhoseWalkIsReplacedWaitsUntilItsSequenceStops) {
    StartWith({Step("CommandPlayerGoTo", R"("Spot", true)"), Step("Mark", R"("arrived")")});
    Seq("Cutscene").Execute();
    player->Controllable(true);
    // The new target replaces the walk to "Spot", so the arrival the command waits for does not
    // happen. Six seconds later it must still be waiting, and only Stop ends the sequence.
    player->TryMoveToLocation({-6, -2, 0});
    RunSeconds(6);
    EXPECT_TRUE(Steps().empty());
    EXPECT_TRUE(Seq("Cutscene").IsExecuting());
    Seq("Cutscene").Stop();
    EXPECT_FALSE(Seq("Cutscene").IsExecuting());
}

TEST_F(PlayerCommandsTest, UncontrollableForWaitsUntilControlComesBackAlsoByOtherMeans) {
    StartWith({Step("CommandPlayerUncontrollableFor", "1, true"), Step("Mark", R"("free")"),
               Step("CommandPlayerUncontrollableFor", "5, true"), Step("Mark", R"("free again")")});
    Seq("Cutscene").Execute();
    // The one-second lock must still hold after 59 frames and end within the next 0.1 s, which
    // pins its length from both sides.
    RunFrames(59);
    EXPECT_TRUE(Steps().empty());
    ASSERT_TRUE(RunUntil([] { return !Steps().empty(); }, 0.1));
    EXPECT_EQ(Steps(), (Labels{"free"}));
    // The second lock; a command that gives control back ends its wait early.
    player->Controllable(true);
    // One frame is enough although the second lock was set for five seconds, so the wait follows
    // the control flag and not just the clock.
    RunFrames(1);
    EXPECT_EQ(Steps(), (Labels{"free", "free again"}));
}

TEST_F(PlayerCommandsTest, MoveToBypassesNavigationAndDirectionAndControlAreSetAtOnce) {
    StartWith({Step("PlayerSetDirection", "true"), Step("CommandPlayerControllable", "false"),
               Step("CommandPlayerMoveTo", R"("Spot", 0.5, true)"), Step("Mark", R"("moved")")});
    Seq("Cutscene").Execute();
    // No frame has run since Execute, so both commands must have acted within that call.
    EXPECT_TRUE(player->FaceRight());
    EXPECT_FALSE(player->Controllable());
    RunFrames(30);
    EXPECT_EQ(Steps(), (Labels{"moved"}));
    EXPECT_NEAR(PlayerPosition().x, 2.0f, 1e-4);
}

}  // namespace
