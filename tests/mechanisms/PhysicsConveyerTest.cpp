// The physics belt pushes the bodies touching it towards its speed along its
// own axis, with a dead band around the target.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "mechanisms/PhysicsConveyer.h"
#include "tests/mechanisms/MechanismTestSupport.h"

namespace {

constexpr float kStep = 0.02f;

TEST(PhysicsConveyerTest, BodiesAreDrivenTowardsTheBeltSpeed) {
    struct Case {
        float speed;
        float change;  // of the speed along the axis over one step
    };
    // Mass 2: the force is 2 × 0.4, so the speed changes by 0.4 × 0.02.
    const Case cases[] = {{1.02f, 0}, {0.9f, 0.008f}, {1.2f, -0.008f}};
    for (const Case& c : cases) {
        engine::Engine engine;
        engine.Service<engine::Physics2D>().SetGravity({0, 0});
        // A belt along the y axis (turned by 90 degrees); the crate beside it.
        engine::SceneObject& beltObject = engine.CreateObject("Belt");
        beltObject.GetTransform().SetRotationZ(90);
        auto& beltBox = beltObject.AddComponent<engine::BoxCollider2D>();
        beltBox.SetFriction(0);
        auto& belt = beltObject.AddComponent<PhysicsConveyer>();

        engine::SceneObject& crate = engine.CreateObject("Crate");
        crate.GetTransform().SetPosition({1, 0, 0});
        auto& body = crate.AddComponent<engine::RigidBody2D>();
        body.SetMass(2);
        body.SetAngularDrag(0);
        body.SetFreezeRotation(true);
        crate.AddComponent<engine::BoxCollider2D>().SetFriction(0);

        engine.RunFrame(kStep);
        engine.RunFrame(kStep);
        ASSERT_EQ(belt.BodyCount(), 1) << c.speed;
        body.SetVelocity({0, c.speed});
        engine.RunFrame(kStep);
        EXPECT_NEAR(body.Velocity().y - c.speed, c.change, 1e-4) << c.speed;
        EXPECT_NEAR(body.Velocity().x, 0, 1e-4) << c.speed;

        crate.GetTransform().SetPosition({5, 0, 0});
        engine.RunFrame(kStep);
        EXPECT_EQ(belt.BodyCount(), 0) << c.speed;
    }
}

}  // namespace
