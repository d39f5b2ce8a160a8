// Driving a rigid body to a point at constant speed while the sequence waits.
#include <gtest/gtest.h>

#include "commands/CommandPhysics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "tests/commands/CommandTestSupport.h"

namespace {

using commandtest::Sequence;
using commandtest::Step;
using commandtest::Steps;
using Labels = std::vector<std::string>;

// Lets a cutscene drive a rigid body towards a target and checks when the step lets the next one
// run. MoveTo takes the body, the target, a speed and a reach; the Mark step behind it shows
// whether arrival was noticed. Gravity is off for the body, so its velocity comes only from the
// command or the test.
class CommandPhysics2DTest : public commandtest::CommandTest {
protected:
    void StartWith(const std::string& targetPosition, const std::vector<std::string>& steps) {
        Start(R"({"name": "Drive", "components": [{"type": "CommandPhysics2D"}]},
                 {"name": "Boulder", "position": [0, -3, 0], "components": [
                   {"type": "RigidBody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.3}]},
                 {"name": "Target", "position": )" +
              targetPosition + "},\n" + Sequence("Cutscene", steps));
    }
};

TEST_F(CommandPhysics2DTest, TheBodyIsDrivenUntilItIsWithinReachThenHalted) {
    StartWith("[3, -3, 0]", {Step("MoveTo", R"("Boulder", "Target", 2, 0.1)", "", "Drive"), Step("Mark", R"("there")")});
    Seq("Cutscene").Execute();
    EXPECT_TRUE(Steps().empty());
    ASSERT_TRUE(RunUntil([] { return !Steps().empty(); }, 5));
    // The body may stop anywhere inside the reach of 0.1, and one frame at speed 2 adds up to 2 /
    // 60, so the error can be about 0.133.
    EXPECT_NEAR(PositionOf("Boulder").x, 3.0f, 0.1f + 2.0f / 60);
    EXPECT_EQ(Get<engine::RigidBody2D>("Boulder").Velocity().x, 0.0f);
}

TEST_F(CommandPhysics2DTest, AlreadyWithinReachIsDoneAtOnceWithoutTouchingTheVelocity) {
    StartWith("[0.05, -3, 0]", {Step("MoveTo", R"("Boulder", "Target", 2, 0.1)", "", "Drive"), Step("Mark", R"("there")")});
    Get<engine::RigidBody2D>("Boulder").SetVelocity({0, 1});
    Seq("Cutscene").Execute();
    EXPECT_EQ(Steps(), (Labels{"there"}));
    // The start is 0.05 from the target, inside the reach of 0.1, so the upward velocity set
    // before Execute must survive.
    EXPECT_EQ(Get<engine::RigidBody2D>("Boulder").Velocity().y, 1.0f);
}

// The depth counts in the distance, but the body moves only in the plane: even at x 1 it is still
// 5 away, so the step keeps waiting. The upper bound on x shows that it does not run on past the
// target, as 3 s at speed 2 would allow.
TEST_F(CommandPhysics2DTest, ATargetAtAnotherDepthIsNeverReached) {
    StartWith("[1, -3, 5]", {Step("MoveTo", R"("Boulder", "Target", 2, 0.1)", "", "Drive"), Step("Mark", R"("there")")});
    Seq("Cutscene").Execute();
    RunSeconds(3);
    EXPECT_TRUE(Steps().empty());
    EXPECT_TRUE(Seq("Cutscene").IsExecuting());
    EXPECT_GT(PositionOf("Boulder").x, 0.2f) << "driven towards the target";
    EXPECT_LT(PositionOf("Boulder").x, 1.0f + 0.1f);
}

}  // namespace
