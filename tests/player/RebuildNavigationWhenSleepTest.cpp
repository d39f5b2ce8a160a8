// Movable crates join the navigation mesh while they rest: their collider
// object moves under the navigation root when the body sleeps and back when
// it moves, each change asking for one coalesced rebuild.
#include "player/RebuildNavigationWhenSleep.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "player/NavigationController.h"

namespace {

// Crates are put on a small baked mesh, frames are run, and three things are read back:
// IsNavigatable, the captured log lines, and points sampled on the mesh. The constructor makes the
// floor and the first mesh under one navigation root, and AddCrate then adds bodies outside that
// root. RunUntil drives the engine in frames of 1/60 s until a crate changes state. After a change
// the tests run one more frame, so that the rebuild it asked for is done before the log and the
// mesh are checked.
class RebuildNavigationWhenSleepTest : public ::testing::Test {
protected:
    RebuildNavigationWhenSleepTest() {
        // With the floor a trigger, nothing would hold a falling crate, so gravity is off and a
        // crate comes to rest where it was placed.
        engine.Service<engine::Physics2D>().SetGravity({0, 0});
        engine::SceneObject& floor = engine.CreateObject("Floor", &root);
        // A trigger: crates rest on the walkable ground, they are not pushed out of it.
        auto& floorCollider = floor.AddComponent<engine::BoxCollider2D>();
        floorCollider.SetSize({20, 20});
        floorCollider.SetTrigger(true);
        floor.AddComponent<engine::NavArea>();
        surface = &root.AddComponent<engine::NavSurface>();
        root.AddComponent<NavigationController>();
        // Built once the floor's area exists and before there is a crate, so the mesh starts
        // without holes.
        surface->Build();
    }

    // A crate at (x, 0) whose 1 x 1 navigation block hangs below it, inactive.
    // Built inactive and wired before it becomes active, as a scene file does.
    RebuildNavigationWhenSleep& AddCrate(const std::string& name, float x) {
        engine::SceneObject& crate = engine.CreateObject(name);
        crate.SetActive(false);
        crate.GetTransform().SetPosition({x, 0, 0});
        crate.AddComponent<engine::RigidBody2D>();
        crate.AddComponent<engine::BoxCollider2D>();
        engine::SceneObject& block = engine.CreateObject(name + "Block", &crate);
        block.SetActive(false);
        block.AddComponent<engine::BoxCollider2D>().SetTrigger(true);
        // Not walkable: once the block is active under the root, a rebuild cuts its square out of
        // the mesh. For a crate at x = -3 that is x from -3.5 to -2.5.
        block.AddComponent<engine::NavArea>().walkable = false;
        auto& keeper = crate.AddComponent<RebuildNavigationWhenSleep>();
        keeper.navigationColliderTransformRef = block.TransformRef();
        crate.SetActive(true);
        return keeper;
    }
    bool OnMesh(engine::Vector2 point) {
        engine::Vector2 onMesh;
        // The sample must also land within 0.001 of the point asked for. The middle of a crate's
        // hole is half a unit from its edge, so a neighbouring mesh point cannot pass for it.
        return surface->SamplePosition(point, onMesh, 0.01f) && (onMesh - point).Length() < 1e-3f;
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 180) {
        // The condition is tested before each frame, so no frame runs if it already holds, and
        // once more after the last one. The default of 180 frames is three seconds.
        for (int i = 0; i < maxFrames && !done(); ++i) engine.RunFrame(1.0f / 60);
        return done();
    }

    // Declared first because the initializer of root already creates an object in it.
    engine::Engine engine;
    engine::SceneObject& root = engine.CreateObject("Navigation");
    engine::NavSurface* surface = nullptr;
    engine::LogCapture log;
};

TEST_F(RebuildNavigationWhenSleepTest, CratesFallingAsleepInOneStepCauseOneRebuild) {
    auto& left = AddCrate("Left", -3);
    auto& right = AddCrate("Right", 3);
    // AddCrate sets neither of these two references, so activating the crate must have filled
    // them.
    EXPECT_EQ(left.rigitBodyRef.Get(), left.Object().FindComponent<engine::RigidBody2D>());
    EXPECT_EQ(left.navigationColliderTransformParentRef.Get(), &left.GetTransform());
    EXPECT_TRUE(OnMesh({-3, 0}));

    ASSERT_TRUE(RunUntil([&] { return left.IsNavigatable(); }));
    // No frame runs between the two checks, so both crates joined within the same frame.
    EXPECT_TRUE(right.IsNavigatable());
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(log.Count("Enabled Nav test"), 2);
    EXPECT_EQ(log.Count("Rebuilt Navigation"), 1);

    engine::SceneObject* block = engine.FindObject("LeftBlock");
    EXPECT_EQ(block->Parent(), &root);
    EXPECT_TRUE(block->ActiveSelf());
    EXPECT_EQ(block->GetTransform().Position(), (engine::Vector3{-3, 0, 0}));  // keeps its place
    EXPECT_FALSE(OnMesh({-3, 0}));
    EXPECT_FALSE(OnMesh({3, 0}));
    // Halfway between the crates, 2.5 units from either block, the floor stays walkable.
    EXPECT_TRUE(OnMesh({0, 0}));
}

TEST_F(RebuildNavigationWhenSleepTest, ABodyAsleepFromTheStartJoinsAtTheFirstPhysicsStep) {
    auto& crate = AddCrate("Crate", 2);
    crate.rigitBodyRef->Sleep();
    engine.RunFrame(1.0f / 60);  // too short for a fixed step
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(crate.IsNavigatable());
    EXPECT_EQ(log.Count("Enabled Nav test"), 1);
}

TEST_F(RebuildNavigationWhenSleepTest, ABodyNotAsleepButAtRestStaysUntilItMoves) {
    auto& crate = AddCrate("Crate", 2);
    ASSERT_TRUE(RunUntil([&] { return crate.IsNavigatable(); }));
    engine.RunFrame(1.0f / 60);
    // Drops the lines from joining, so the counts below cover only waking and moving.
    log.Clear();

    // Being awake is not enough to leave: the body still has no velocity, and five frames change
    // nothing.
    crate.rigitBodyRef->WakeUp();
    for (int i = 0; i < 5; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(crate.IsNavigatable());
    EXPECT_EQ(log.Count("Disable Nav test"), 0);

    crate.rigitBodyRef->SetVelocity({1, 0});
    ASSERT_TRUE(RunUntil([&] { return !crate.IsNavigatable(); }, 3));
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(log.Count("Disable Nav test"), 1);
    EXPECT_EQ(log.Count("Rebuilt Navigation"), 1);
    engine::SceneObject* block = engine.FindObject("CrateBlock");
    EXPECT_EQ(block->Parent(), &crate.Object());
    EXPECT_FALSE(block->ActiveSelf());
    // At one unit per second the crate has moved less than 0.1 and still covers this point, but
    // its block has left the root, so the hole is closed.
    EXPECT_TRUE(OnMesh({2, 0}));
}

TEST_F(RebuildNavigationWhenSleepTest, SetColliderStaticSwitchesTheBodyType) {
    auto& crate = AddCrate("Crate", 2);
    crate.SetColliderStatic(true);
    EXPECT_EQ(crate.rigitBodyRef->BodyType(), engine::BodyType2D::Static);
    crate.SetColliderStatic(false);
    EXPECT_EQ(crate.rigitBodyRef->BodyType(), engine::BodyType2D::Dynamic);
}

}  // namespace
