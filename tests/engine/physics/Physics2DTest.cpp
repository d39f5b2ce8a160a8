// Bodies in the Box2D world: how a scene object and its body follow each
// other, body settings at run time, sleeping, gravity from the scene file.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/object/ObjectTestSupport.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

// Each test gets a fresh engine with an empty world, and physics is the service of that same
// engine. Tests that need a data folder or several runs build an engine of their own and step it
// by hand, since Steps drives the member only.
class Physics2DTest : public ::testing::Test {
protected:
    // One frame is run per step, each exactly kStep long. Fifty of them make one second, which the
    // expected distances and speeds below rely on.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kStep);
    }
    SceneObject& Ground() {
        // The box is one unit high and centred at -0.5, so its top lies at y = 0 and a unit crate
        // resting on it has its centre at 0.5.
        SceneObject& ground = MakeObject(engine, "Ground", {0, -0.5f});
        AddBox(ground, {20, 1});
        return ground;
    }
    RigidBody2D& Crate(Vector2 position, const std::string& name = "Crate") {
        // The object is placed at z = 3, a depth the 2D world knows nothing of, so a test can tell
        // whether a pose written back from the body keeps it.
        SceneObject& crate = MakeObject(engine, name, position, 3);
        AddBox(crate, {1, 1});
        // The collider is there before the body, so adding the body must take over a shape that
        // already exists on the object.
        return crate.AddComponent<RigidBody2D>();
    }
    // Must stay declared before physics: members are initialised in the order of declaration, and
    // physics asks this engine for its service.
    Engine engine;
    Physics2D& physics = engine.Service<Physics2D>();
};

TEST_F(Physics2DTest, HelloWorld) {
    Ground();
    RigidBody2D& crate = Crate({0, 4});
    // Two seconds, enough to drop 3.5 units and come to rest.
    Steps(100);
    Vector3 position = crate.GetTransform().Position();
    EXPECT_NEAR(position.y, 0.5f, 0.02f) << "the crate rests on the ground";
    EXPECT_EQ(position.z, 3) << "z is the object's own";
    EXPECT_NEAR(crate.Velocity().Length(), 0, 1e-3f);
}

TEST_F(Physics2DTest, FallsUnderTheSceneGravityFromTheSceneFile) {
    objecttest::TempDataFolder folder;
    // The scene sets both factors of the fall, the gravity of the world and the scale of the one
    // body. There is no ground, so nothing stops the rock while its speed is measured.
    folder.Write("scenes/Moon.json", R"({"settings": {"gravity": [0, -1.6]}, "objects": [
        {"name": "Rock", "position": [0, 10], "components": [
            {"type": "RigidBody2D", "gravityScale": 2}, {"type": "CircleCollider2D", "radius": 0.25}]}]})");
    Engine moon(folder.Config());
    moon.GetProject().scenes = {"Moon"};
    ASSERT_TRUE(moon.LoadScene("Moon").Ok());
    for (int i = 0; i < 50; ++i) moon.RunFrame(kStep);
    RigidBody2D* rock = moon.FindObject("Rock")->FindComponent<RigidBody2D>();
    ASSERT_NE(rock, nullptr);
    // After 50 steps the speed is -1.6 * 2 * 1 second = -3.2. A gravity scale lost in loading
    // would give -1.6, well outside the tolerance.
    EXPECT_NEAR(rock->Velocity().y, -1.6f * 2 * 1.0f, 0.05f) << "one second of the moon's gravity, scaled by 2";
    EXPECT_EQ(moon.Service<Physics2D>().Gravity(), Vector2(0, -1.6f));
}

TEST_F(Physics2DTest, AMalformedGravitySettingIsLoggedAndTheProjectGravityUsed) {
    objecttest::TempDataFolder folder;
    folder.Write("scenes/Odd.json", R"({"settings": {"gravity": "down"}, "objects": []})");
    Engine odd(folder.Config());
    odd.GetProject().scenes = {"Odd"};
    // A project gravity set by hand to a value of the test's own, so that the fallback can be told
    // from a default.
    odd.GetProject().gravity = {0, -5};
    // Has to exist before the scene is loaded, as the message is written during the load. The load
    // itself must still succeed.
    LogCapture log;
    ASSERT_TRUE(odd.LoadScene("Odd").Ok());
    EXPECT_EQ(odd.Service<Physics2D>().Gravity(), Vector2(0, -5));
    EXPECT_TRUE(log.Contains("Scene 'Odd': settings 'gravity' must be [x, y]"));
}

TEST_F(Physics2DTest, ATransformMovedByCodeMovesTheBodyAndWakesIt) {
    Ground();
    // Starts exactly at its resting height, so it has nothing to fall and is asleep well within
    // the 60 steps.
    RigidBody2D& crate = Crate({0, 0.5f});
    Steps(60);
    ASSERT_TRUE(crate.IsSleeping());
    // Only the transform is touched, not the body. The next step has to notice the move, carry it
    // to the body and wake it, or the crate would sleep on at its old place.
    crate.GetTransform().SetPosition({5, 3, 3});
    Steps(1);
    EXPECT_FALSE(crate.IsSleeping());
    EXPECT_NEAR(crate.Position().x, 5, 1e-4f);
    // The new pose is taken over before the step is simulated, so gravity already acts in that
    // same step and y ends just below 3.
    EXPECT_LT(crate.Position().y, 3) << "it falls from where code put it";
}

TEST_F(Physics2DTest, BodyTypeChangesAtRunTime) {
    Ground();
    RigidBody2D& crate = Crate({0, 3});
    crate.SetBodyType(BodyType2D::Kinematic);
    crate.SetVelocity({1, 0});
    // One second at one unit per second, hence x = 1. The height is checked as well, because a
    // body still treated as dynamic would have fallen.
    Steps(50);
    EXPECT_NEAR(crate.Position().x, 1, 1e-3f) << "kinematic: moves at its velocity";
    EXPECT_NEAR(crate.Position().y, 3, 1e-4f) << "and ignores gravity";

    crate.SetBodyType(BodyType2D::Dynamic);
    // Stops the sideways motion left from the kinematic phase, so that the crate drops straight
    // down and x is still 1 for the static check at the end.
    crate.SetVelocity({});
    Steps(100);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f) << "dynamic again: it falls and rests";

    crate.SetBodyType(BodyType2D::Static);
    crate.AddForce({1000, 0});
    Steps(10);
    EXPECT_NEAR(crate.Position().x, 1, 0.05f) << "static: forces do nothing";
    EXPECT_TRUE(crate.IsSleeping()) << "a static body counts as sleeping";
}

TEST_F(Physics2DTest, MassIsTheSetMassWhateverTheColliderSize) {
    SceneObject& heavy = MakeObject(engine, "Heavy", {0, 0});
    // A box of 16 square units, so a mass worked out from its area would differ clearly from the 2
    // set below.
    AddBox(heavy, {4, 4});
    auto& body = heavy.AddComponent<RigidBody2D>();
    body.SetGravityScale(0);
    body.SetMass(2);
    body.AddForce({4, 0});
    Steps(1);
    // With F = 4, m = 2 and a step of 0.02 s the speed is 0.04. Had the area counted as mass, 16
    // would give 0.005.
    EXPECT_NEAR(body.Velocity().x, 4 / 2.0f * kStep, 1e-5f) << "a = F / m over one step";
}

TEST_F(Physics2DTest, ForceAtAnOffCentrePointTurnsTheBody) {
    SceneObject& plank = MakeObject(engine, "Plank", {0, 0});
    AddBox(plank, {2, 0.2f});
    auto& body = plank.AddComponent<RigidBody2D>();
    body.SetGravityScale(0);
    // The lever arm is (1, 0) and the force (0, 10), so the torque is 1 * 10 - 0 * 0 = 10.
    // Positive means counter-clockwise, the sign both checks expect.
    body.AddForceAtPosition({0, 10}, {1, 0});
    Steps(5);
    EXPECT_GT(body.AngularVelocity(), 0) << "pushed up at its right end: turns counter-clockwise";
    EXPECT_GT(plank.GetTransform().RotationZ(), 0) << "and the transform turns with it";
}

TEST_F(Physics2DTest, KinematicMovePositionReachesTheTargetInOneStep) {
    SceneObject& platform = MakeObject(engine, "Platform", {0, 0});
    AddBox(platform, {2, 0.2f});
    auto& body = platform.AddComponent<RigidBody2D>();
    body.SetBodyType(BodyType2D::Kinematic);
    // A kinematic body is not moved by forces, so the target has to be reached through a velocity
    // that covers the whole way in one step.
    body.MovePosition({0.5f, 0.25f});
    Steps(1);
    EXPECT_NEAR(body.Position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(body.Position().y, 0.25f, 1e-4f);
    // The second step shows that the move was for one step only. If its velocity were kept, x
    // would go on to 1.0.
    Steps(1);
    EXPECT_NEAR(body.Position().x, 0.5f, 1e-4f) << "and stays there";
}

TEST_F(Physics2DTest, NotSimulatedBodiesStayPutAndAreNotFound) {
    RigidBody2D& crate = Crate({0, 3});
    crate.SetSimulated(false);
    Steps(20);
    // Compared exactly and not within a tolerance: a body that is not simulated must not be moved
    // at all, not even by rounding.
    EXPECT_EQ(crate.Position(), Vector2(0, 3));
    EXPECT_EQ(physics.OverlapPoint({0, 3}), nullptr);
    crate.SetSimulated(true);
    // Asked without a step in between, so switching simulation on must bring the shape back for
    // queries at once.
    EXPECT_NE(physics.OverlapPoint({0, 3}), nullptr);
}

TEST_F(Physics2DTest, ABodyFallsAsleepAndWakesWithAnEventEachTime) {
    Ground();
    RigidBody2D& crate = Crate({0, 2});
    std::vector<bool> changes;
    // The listener writes down the new state at each change, so the vector holds the history: true
    // for falling asleep, false for waking.
    crate.sleepChanged.Add([&](bool sleeping) { changes.push_back(sleeping); });
    int steps = 0;
    // How long a body takes to settle is left open. The limit of 300 steps, six seconds, keeps the
    // test from hanging if it never sleeps, and the assertion after the loop then reports it.
    while (!crate.IsSleeping() && steps < 300) {
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(crate.IsSleeping()) << "a resting body sleeps after a while";
    EXPECT_EQ(changes, std::vector<bool>{true}) << "the fall asleep is reported after the step that did it";
    // More steps while asleep must add no entry, since the event marks a change and not a state.
    Steps(20);
    EXPECT_EQ(changes, std::vector<bool>{true}) << "reported once";

    // A force on a sleeping body has to wake it, otherwise it would have no effect. The wake-up
    // then appears as the second entry.
    crate.AddForce({0, 50});
    Steps(1);
    EXPECT_FALSE(crate.IsSleeping());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(Physics2DTest, SleepModes) {
    struct Case {
        BodySleep mode;
        bool sleepingAtStart;
        bool sleepingAfterRest;
    };
    // The cases run from one that sleeps at once, over one that sleeps after resting, to one that
    // stays awake even at rest.
    for (Case c : {Case{BodySleep::StartsAsleep, true, true}, Case{BodySleep::StartsAwake, false, true},
                   Case{BodySleep::Never, false, false}}) {
        Engine local;
        SceneObject& object = MakeObject(local, "Crate", {0, 3});
        AddBox(object, {1, 1});
        // The object is inactive while the body is added, which leaves time to set the mode.
        // Otherwise the body would join the world with the default mode and the starting state
        // would already be decided.
        object.SetActive(false);
        auto& body = object.AddComponent<RigidBody2D>();
        body.SetSleepMode(c.mode);  // before the body joins the world, as a scene file sets it
        object.SetActive(true);
        local.RunFrame(kStep);
        EXPECT_EQ(body.IsSleeping(), c.sleepingAtStart) << static_cast<int>(c.mode);
        // The position confirms the flag: after one step an awake body has dropped below 3, a
        // sleeping one is still exactly there.
        EXPECT_EQ(body.Position().y < 3, !c.sleepingAtStart) << "a sleeping body does not fall";
        // There is no ground in this world. Without gravity and speed the body hangs still in the
        // air, which counts as rest, so 60 steps are enough for it to fall asleep if its mode lets
        // it.
        body.SetGravityScale(0);
        body.SetVelocity({});
        for (int i = 0; i < 60; ++i) local.RunFrame(kStep);
        EXPECT_EQ(body.IsSleeping(), c.sleepingAfterRest) << static_cast<int>(c.mode);
    }
}

TEST_F(Physics2DTest, ChildCollidersMoveWithTheBodyOfTheirParent) {
    SceneObject& cart = MakeObject(engine, "Cart", {0, 0});
    auto& body = cart.AddComponent<RigidBody2D>();
    body.SetGravityScale(0);
    SceneObject& wheel = engine.CreateObject("Wheel", &cart);
    wheel.GetTransform().SetLocalPosition({2, 0, 0});
    auto& circle = wheel.AddComponent<CircleCollider2D>();
    // The wheel has no body of its own, so its collider belongs to the nearest one above it, that
    // of the cart.
    EXPECT_EQ(circle.AttachedRigidBody(), &body);
    body.SetVelocity({1, 0});
    Steps(50);
    // The wheel starts at x = 2 and the cart moves one unit in a second, so its centre is now at
    // 3. The old place must be empty, or a copy of the shape was left behind.
    EXPECT_EQ(physics.OverlapPoint({3, 0}), &circle) << "the wheel went along, one unit";
    EXPECT_EQ(physics.OverlapPoint({2, 0}), nullptr);
}

TEST_F(Physics2DTest, AColliderMovedOutFromUnderItsBodyBecomesStatic) {
    // The pattern of a resting crate that lends its outline to another part of the scene.
    RigidBody2D& crate = Crate({0, 5});
    crate.SetGravityScale(0);
    SceneObject& outline = engine.CreateObject("Outline", &crate.Object());
    auto& box = AddBox(outline, {1, 1}, true);
    SceneObject& root = engine.CreateObject("Root");
    EXPECT_EQ(box.AttachedRigidBody(), &crate);
    // The second argument keeps the place in the world while the parent changes, so the outline
    // stays at (0, 5) under its new parent.
    outline.SetParent(&root, true);
    EXPECT_EQ(box.AttachedRigidBody(), nullptr);
    crate.SetVelocity({0, -2});
    Steps(25);
    // The crate has moved 2 * 0.5 = 1 unit down and spans 3.5 to 4.5, so at (0, 5) only the
    // outline can be found.
    EXPECT_EQ(physics.OverlapPoint({0, 5}), &box) << "left behind where it was";
    outline.SetParent(&crate.Object(), true);
    EXPECT_EQ(box.AttachedRigidBody(), &crate) << "and it rides along again once it is back";
}

// The pose the step writes back needs no sync; a move by code afterwards, of
// the object or of one it hangs from, still reaches the body.
TEST_F(Physics2DTest, ABodyMovedByTheStepFollowsLaterMovesOfItsObjectAndOfItsParent) {
    RigidBody2D& crate = Crate({0, 5});
    // Keeps the body awake through the motionless stretches further down, so the moves are checked
    // on a body that steps keep handling.
    crate.SetSleepMode(BodySleep::Never);
    Steps(10);
    ASSERT_LT(crate.Position().y, 5) << "falling";
    crate.GetTransform().SetPosition({2, 5, 3});
    Steps(1);
    EXPECT_NEAR(crate.Position().x, 2, 1e-4f);
    EXPECT_GT(crate.Position().y, 4.5f) << "it falls from where code put it";

    SceneObject& holder = MakeObject(engine, "Holder", {0, 0});
    // The crate keeps its world position under the holder. From here on its own local pose is not
    // touched again, and a move can only come from the parent.
    crate.Object().SetParent(&holder, true);
    crate.SetGravityScale(0);
    crate.SetVelocity({});
    Steps(3);
    Vector2 before = crate.Position();
    for (int move = 1; move <= 3; ++move) {
        // The holder is set to 10, 20 and 30, absolute places and not offsets, so the crate is
        // expected at its first x plus ten times the move. With x = 2 that is 12, 22 and 32.
        holder.GetTransform().SetPosition({10.0f * static_cast<float>(move), 0, 0});
        Steps(2);
        EXPECT_NEAR(crate.Position().x, before.x + 10.0f * static_cast<float>(move), 1e-3f) << move;
        // Checks the shape as well as the position: the query must meet the crate's box where the
        // body says it is.
        EXPECT_EQ(physics.OverlapPoint(crate.Position()), crate.Object().FindComponent<BoxCollider2D>()) << move;
    }
}

TEST_F(Physics2DTest, ScaledAndDegenerateShapes) {
    SceneObject& wide = MakeObject(engine, "Wide", {0, 0});
    wide.GetTransform().SetLocalScale({4, 1, 1});
    AddBox(wide, {1, 1});
    SceneObject& flat = MakeObject(engine, "Flat", {10, 0});
    flat.GetTransform().SetLocalScale({0, 0, 1});
    AddBox(flat, {1, 1});
    flat.AddComponent<CircleCollider2D>();
    SceneObject& line = MakeObject(engine, "Line", {20, 0});
    // Three points on one line enclose no area, so no valid polygon can be made from them. This
    // has to be survived and simply gives nothing to find.
    line.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {1, 0}, {2, 0}});
    Steps(2);
    // A width of 1 scaled by 4 reaches from -2 to 2, so 1.9 is just inside.
    EXPECT_NE(physics.OverlapPoint({1.9f, 0}), nullptr) << "the scale widens the box";
    EXPECT_EQ(physics.OverlapPoint({10, 0}), nullptr) << "a shape scaled to nothing has no extent";
    EXPECT_EQ(physics.OverlapPoint({21, 0}), nullptr);
    flat.GetTransform().SetLocalScale({1, 1, 1});
    // Back at full size the box spans 9.5 to 10.5. No step is run after the scale is set, so the
    // query itself has to pick up the change.
    EXPECT_NE(physics.OverlapPoint({10.4f, 0}), nullptr) << "and gets it back with its scale";
}

TEST_F(Physics2DTest, ConcavePolygonCoversItsOutlineOnly) {
    // An L: the notch at the top right is outside.
    SceneObject& object = MakeObject(engine, "L", {0, 0});
    auto& polygon = object.AddComponent<PolygonCollider2D>();
    // Box2D polygons are convex, so this outline has to be split into several pieces. The point
    // (1.5, 1.5) lies in the bounding box but in the notch, and shows that the pieces do not fill
    // it.
    polygon.SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    struct Case {
        Vector2 point;
        bool inside;
    };
    for (Case c : {Case{{0.5f, 0.5f}, true}, Case{{1.5f, 0.5f}, true}, Case{{0.5f, 1.5f}, true},
                   Case{{1.5f, 1.5f}, false}, Case{{2.5f, 0.5f}, false}})
        EXPECT_EQ(polygon.OverlapPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

TEST_F(Physics2DTest, ComponentsArePlaceableFromSceneFiles) {
    for (const char* name : {"RigidBody2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D"}) {
        // The look-up uses the same type names that stand in scene files, so renaming a component
        // class breaks existing scenes as well as this test.
        const TypeInfo* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->createComponent) << name;
    }
    EXPECT_TRUE(TypeRegistry::Find("BoxCollider2D")->IsA(*TypeRegistry::Find("Collider2D")));
    EXPECT_NE(TypeRegistry::Find("BoxCollider2D")->FindField("isTrigger"), nullptr);
}

}  // namespace
