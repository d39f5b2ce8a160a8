// Following an agent after every frame: position, facing by the agent's
// velocity, and the agent put back where it was.
#include "player/NavmeshFollower.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/BoxCollider2D.h"

namespace {

// Walks an agent over a 20 x 20 ground and checks that a figure copies its position and turns to
// face its direction. The agent is a child of the figure that follows it, so moving the figure
// would drag the agent along unless its position is put back each frame. Tests steer only the
// agent and then read both transforms.
class NavmeshFollowerTest : public ::testing::Test {
protected:
    NavmeshFollowerTest() {
        engine::SceneObject& ground = engine.CreateObject("Ground");
        ground.AddComponent<engine::BoxCollider2D>().SetSize({20, 20});
        ground.AddComponent<engine::NavArea>();
        ground.AddComponent<engine::NavSurface>();
        figure.GetTransform().SetPosition({0, 0, 7});
        // The agent hangs below the figure that follows it.
        engine::SceneObject& walker = engine.CreateObject("Walker", &figure);
        agent = &walker.AddComponent<engine::NavAgent>();
        agent->speed = 3;
        agent->acceleration = 0;
        follower = &figure.AddComponent<NavmeshFollower>();
        follower->agentToFollow = agent->SelfRef<engine::NavAgent>();
    }

    engine::Engine engine;
    engine::SceneObject& figure = engine.CreateObject("Figure");
    engine::NavAgent* agent = nullptr;
    NavmeshFollower* follower = nullptr;
};

TEST_F(NavmeshFollowerTest, FollowsTheAgentKeepingItsOwnZAndLeavesTheAgentInPlace) {
    agent->SetDestination({4, 2});
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60);
    const engine::Vector3 walker = agent->GetTransform().Position();
    // Guards against a pass with nobody moving: 30 frames at 3 units per second cover up to 1.5
    // units, about 1.34 of them in x.
    ASSERT_GT(walker.x, 0.5f);
    EXPECT_EQ(figure.GetTransform().Position(), (engine::Vector3{walker.x, walker.y, 7}));
    EXPECT_EQ(agent->NextPosition(), walker.XY());  // not carried along by its parent
    EXPECT_TRUE(follower->FaceRight());
}

TEST_F(NavmeshFollowerTest, TakesTheAgentsZWhenAsked) {
    follower->ignoreZ = false;
    agent->GetTransform().SetPosition({0, 0, 3});
    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(figure.GetTransform().Position().z, 3);
    // The figure drops from z 7 to 3, which would carry its child down to -1 if the agent were not
    // restored.
    EXPECT_FLOAT_EQ(agent->GetTransform().Position().z, 3);
}

TEST_F(NavmeshFollowerTest, FacingFollowsTheVelocityAndStaysWhileStandingStill) {
    agent->SetDestination({-4, 0});
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(follower->FaceRight());
    // Turned against the walking direction on purpose: only a facing that is left alone at zero
    // velocity can still be right after the stop.
    follower->FaceRight(true);
    agent->SetStopped(true);  // velocity exactly 0
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(follower->FaceRight());
    agent->SetStopped(false);
    // Each run of 10 frames covers at most 0.5 units of the 4, so the agent is still walking left
    // when the facing is read.
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(follower->FaceRight());
}

}  // namespace
