// Contact notifications: triggers and collisions reported after the step,
// in order, with the other side's data, and ended when a collider goes.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

using Lines = std::vector<std::string>;

// Gives each test a fresh engine and one shared list of lines. The logs of all objects in a test
// write to that same list, so comparing it checks the order between objects as well as the events
// themselves.
class ContactsTest : public ::testing::Test {
protected:
    // Runs whole frames of one fixed step each; 15 of them make 0.3 s, so a step is 0.02 s.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kStep);
    }
    // A ball that slides along x without gravity, through whatever lies at x = 0.
    RigidBody2D& Ball(Vector2 from, Vector2 velocity) {
        SceneObject& ball = MakeObject(engine, "Ball", from);
        ball.AddComponent<CircleCollider2D>().SetRadius(0.25f);
        auto& body = ball.AddComponent<RigidBody2D>();
        // Without gravity the ball keeps its height and speed, so a test can work out where it is
        // after a number of steps.
        body.SetGravityScale(0);
        body.SetVelocity(velocity);
        return body;
    }
    Engine engine;
    Lines lines;
};

// The area reaches 0.5 to each side and the ball has radius 0.25, so they overlap while the ball's
// x lies between -0.75 and 0.75. From -1.5 at 0.08 per step the ball is at -0.3 after 15 steps,
// well inside, and at 1.7 after 40, well outside.
TEST_F(ContactsTest, TriggerEnterStayExitComeInOrderOnBothSides) {
    SceneObject& area = MakeObject(engine, "Area", {0, 0});
    AddBox(area, {1, 1}, true);
    auto& areaLog = AddLog(area, "area", lines);
    RigidBody2D& ball = Ball({-1.5f, 0}, {4, 0});
    auto& ballLog = AddLog(ball.Object(), "ball", lines);

    Steps(15);
    EXPECT_EQ(lines, (Lines{"area TriggerEntered Ball", "ball TriggerEntered Area"}))
        << "entered, not yet left, after 0.3 s";
    Steps(25);
    EXPECT_EQ(lines, (Lines{"area TriggerEntered Ball", "ball TriggerEntered Area", "area TriggerExited Ball",
                            "ball TriggerExited Area"}));
    // Crossing 1.5 units (box plus ball) at 0.08 units per step takes about 19 steps.
    EXPECT_GE(areaLog.stays, 16);
    // A range rather than an exact count, since the step in which the overlap is first and last
    // seen depends on the physics engine's margins. Both sides must still agree on the number.
    EXPECT_LE(areaLog.stays, 20);
    EXPECT_EQ(areaLog.stays, ballLog.stays);
    EXPECT_TRUE(areaLog.began.empty()) << "a trigger never raises collision hooks";
}

// The ground's top is at y = 0 and the crate starts with its underside at 0.5, so it falls half a
// unit before the contact begins.
TEST_F(ContactsTest, CollisionBeginsWithTheOtherSidesDataAndEndsWhenAColliderIsDisabled) {
    SceneObject& ground = MakeObject(engine, "Ground", {0, -0.5f});
    auto& groundBox = AddBox(ground, {10, 1});
    auto& groundLog = AddLog(ground, "ground", lines);
    SceneObject& crate = MakeObject(engine, "Crate", {0, 1});
    AddBox(crate, {1, 1});
    auto& body = crate.AddComponent<RigidBody2D>();
    auto& crateLog = AddLog(crate, "crate", lines);

    Steps(40);
    ASSERT_EQ(lines, (Lines{"ground CollisionBegan Crate", "crate CollisionBegan Ground"}));
    // The two sides of one contact each get their own view: the collider, body and object are
    // those of the other side, and the normal is turned round.
    const Collision2D& seenByCrate = crateLog.began.front();
    EXPECT_EQ(seenByCrate.collider, &groundBox);
    EXPECT_EQ(seenByCrate.rigidBody, nullptr) << "the ground has no body";
    EXPECT_EQ(&seenByCrate.Object(), &ground);
    const Collision2D& seenByGround = groundLog.began.front();
    EXPECT_EQ(seenByGround.rigidBody, &body);
    EXPECT_EQ(&seenByGround.Object(), &crate) << "the body's object";
    // The points come from the copy the log made inside the hook. The kept Collision2D can't
    // supply them any more once the hook has returned.
    ASSERT_FALSE(crateLog.beganPoints.front().empty());
    for (const ContactPoint2D& point : crateLog.beganPoints.front()) {
        EXPECT_NEAR(point.point.y, 0, 0.05f) << "on the ground's surface";
        EXPECT_NEAR(point.normal.y, 1, 1e-4f) << "for the crate, pointing from the ground to it";
    }
    for (const ContactPoint2D& point : groundLog.beganPoints.front()) EXPECT_NEAR(point.normal.y, -1, 1e-4f);
    EXPECT_GT(crateLog.stays, 0);

    lines.clear();
    // Called between frames, so the lines checked next can only come from this call itself.
    groundBox.SetEnabled(false);
    EXPECT_EQ(lines, (Lines{"ground CollisionEnded Crate", "crate CollisionEnded Ground"}))
        << "at once, not at the next step";
    Steps(5);
    EXPECT_EQ(lines.size(), 2u) << "and not again";
    groundBox.SetEnabled(true);
    // The crate kept falling during the five steps without ground. This puts its underside back at
    // y = 0, so contact is found within two steps.
    crate.GetTransform().SetPosition({0, 0.5f, 0});
    Steps(2);
    EXPECT_EQ(lines.back(), "crate CollisionBegan Ground") << "enabled again: a new begin";
}

TEST_F(ContactsTest, DestroyingAnObjectEndsItsContactsAtTheEndOfTheFrame) {
    SceneObject& area = MakeObject(engine, "Area", {0, 0});
    AddBox(area, {2, 2}, true);
    AddLog(area, "area", lines);
    // The ball lies still in the middle of the area, so only its destruction can end the contact.
    RigidBody2D& ball = Ball({0, 0}, {});
    Steps(1);
    ASSERT_EQ(lines, Lines{"area TriggerEntered Ball"});
    ball.Object().Destroy();
    // Destroy alone reports nothing; the exit comes with the frame that follows.
    EXPECT_EQ(lines.size(), 1u);
    Steps(1);
    EXPECT_EQ(lines, (Lines{"area TriggerEntered Ball", "area TriggerExited Ball"}));
}

// When the collider and its body sit on different objects, both hear each event, the collider's
// object first.
TEST_F(ContactsTest, ACollidersContactsAreAlsoReportedToItsBodysObject) {
    SceneObject& area = MakeObject(engine, "Area", {0, 0});
    AddBox(area, {2, 2}, true);
    SceneObject& cart = MakeObject(engine, "Cart", {0, 0});
    auto& body = cart.AddComponent<RigidBody2D>();
    body.SetGravityScale(0);
    AddLog(cart, "cart", lines);
    // The sensor is a child of the cart and has no body of its own, so its collider belongs to the
    // cart's body.
    SceneObject& sensor = engine.CreateObject("Sensor", &cart);
    sensor.AddComponent<CircleCollider2D>();
    AddLog(sensor, "sensor", lines);
    Steps(1);
    EXPECT_EQ(lines, (Lines{"sensor TriggerEntered Area", "cart TriggerEntered Area"}));
    lines.clear();
    // Deactivating the object ends the contact at once, as disabling a collider does, and both
    // objects still hear of it.
    sensor.SetActive(false);
    EXPECT_EQ(lines, (Lines{"sensor TriggerExited Area", "cart TriggerExited Area"}));
}

TEST_F(ContactsTest, AHandlerMayDisableOrDestroyCollidersDuringTheNotifications) {
    // Three balls enter one area in the same step; the area's handler
    // switches off the second ball's collider and destroys the third ball.
    SceneObject& area = MakeObject(engine, "Area", {0, 0});
    AddBox(area, {4, 4}, true);
    auto& areaLog = AddLog(area, "area", lines);
    RigidBody2D& first = Ball({-1, 0}, {});
    RigidBody2D& second = Ball({0, 0}, {});
    // Ball names every object "Ball", so the second and third are renamed to tell their lines
    // apart.
    second.Object().SetName("Second");
    RigidBody2D& third = Ball({1, 0}, {});
    third.Object().SetName("Third");
    // This log would show a line if the second ball heard of the begin that its disabled collider
    // cancels.
    AddLog(second.Object(), "second", lines);
    areaLog.onHook = [&](const std::string& hook, Collider2D& other) {
        // Acts on the first ball's entry only. The hook also runs for the third ball's entry and
        // exit, and must not repeat the changes then.
        if (hook != "TriggerEntered" || &other.Object() != &first.Object()) return;
        second.Object().FindComponent<CircleCollider2D>()->SetEnabled(false);
        third.Object().Destroy();
    };
    Steps(1);
    EXPECT_EQ(lines, (Lines{"area TriggerEntered Ball", "area TriggerEntered Third", "area TriggerExited Third"}))
        << "the second ball's begin had not come yet, so neither side hears of it; the third is there "
           "until the end of the frame";
    Steps(1);
    EXPECT_EQ(lines.size(), 3u);
    // The first step brings the entry and the second the stay. Only the first ball is left to
    // count, as the second is disabled and the third is gone.
    EXPECT_EQ(areaLog.stays, 1) << "the first ball stays";
}

// A new component and a new body are treated differently: the component hears the contact being
// delivered, while the body has to wait until a step has found its contacts.
TEST_F(ContactsTest, BodiesAndComponentsMadeInAHookJoinAfterwards) {
    SceneObject& area = MakeObject(engine, "Area", {0, 0});
    AddBox(area, {2, 2}, true);
    auto& areaLog = AddLog(area, "area", lines);
    areaLog.onHook = [&](const std::string& hook, Collider2D& other) {
        // The test on the name also stops the hook from feeding itself. The spawned ball is
        // renamed before its own entry is delivered, so that entry doesn't spawn another.
        if (hook != "TriggerEntered" || other.Object().Name() != "Ball") return;
        AddLog(area, "late", lines);
        Ball({0.5f, 0}, {}).Object().SetName("Spawned");
    };
    Ball({0, 0}, {});
    Steps(1);
    EXPECT_EQ(lines, (Lines{"area TriggerEntered Ball", "late TriggerEntered Ball"}))
        << "a component added to the object during the delivery hears of it too";
    Steps(1);
    EXPECT_EQ(lines, (Lines{"area TriggerEntered Ball", "late TriggerEntered Ball", "area TriggerEntered Spawned",
                            "late TriggerEntered Spawned"}))
        << "the body made inside the hook takes part from the next step on";
}

TEST_F(ContactsTest, ReceiversAddedToOrDestroyedOnAnObjectCountFromThatMoment) {
    // The ball's object has no contact hook until the area's hook gives it one.
    SceneObject& area = MakeObject(engine, "Area", {0, 0});
    AddBox(area, {2, 2}, true);
    auto& areaLog = AddLog(area, "area", lines);
    RigidBody2D& ball = Ball({0, 0}, {});
    ContactLog* added = nullptr;
    // The area hears the contact first, so the log is added to the ball between the two deliveries
    // of the same contact.
    areaLog.onHook = [&](const std::string& hook, Collider2D&) {
        if (hook == "TriggerEntered") added = &AddLog(ball.Object(), "ball", lines);
    };
    Steps(1);
    EXPECT_EQ(lines, (Lines{"area TriggerEntered Ball", "ball TriggerEntered Area"}))
        << "the other side of the same contact already reaches the new component";
    ASSERT_NE(added, nullptr);
    Steps(2);
    // The entry step adds no stay; the two steps after it add one each.
    EXPECT_EQ(added->stays, 2);

    // Of two receivers on one object, the one that stays still hears.
    auto& second = AddLog(ball.Object(), "second", lines);
    // The second log joins a contact that is already under way, so it gets stays without an entry
    // of its own.
    Steps(1);
    EXPECT_EQ(second.stays, 1);
    // The pointer in added must not be used after this; the rest of the test reads only the second
    // log.
    engine.Destroy(*added);
    Steps(1);
    EXPECT_EQ(second.stays, 2) << "destroying the other receiver leaves this one";
    engine.Destroy(second);
    Steps(1);
    // Clears the earlier entry lines so that the exit can be compared alone. The jump to x = 5
    // leaves the area, which ends at x = 1.
    lines.clear();
    ball.Object().GetTransform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(lines, Lines{"area TriggerExited Ball"}) << "with both receivers gone, only the area hears the exit";
}

}  // namespace

// Reads the points of every stay, and may change the world after reading.
class PointReader : public Component {
public:
    // One entry for each stay, holding copies of its points, because the collision's own contacts
    // can't be read after the hook.
    std::vector<std::vector<ContactPoint2D>> seen;
    std::function<void()> afterReading;

protected:
    void OnCollisionStaying(const Collision2D& collision) override {
        seen.emplace_back(collision.contacts.begin(), collision.contacts.end());
        // Runs after the copy, so a change made here can't affect this side's points, only what
        // later hooks might read.
        if (afterReading) afterReading();
    }
};

// Contact points are worked out when a hook reads them; a hook that moves a
// body or takes it out of the world before the other side reads must not
// change what the other side reads: the points as the step left them.
TEST_F(ContactsTest, BothSidesReadTheStepsPointsWhateverAHookChangedBefore) {
    struct Case {
        const char* name;
        std::function<void(RigidBody2D&, BoxCollider2D&)> change;
    };
    // Each change touches the contact from a different direction: it shifts or turns the shapes
    // the points are worked out from, removes the body, or destroys a different contact of the
    // same crate while this one is being delivered.
    const std::vector<Case> cases = {
        {"nothing", [](RigidBody2D&, BoxCollider2D&) {}},
        {"the crate moved", [](RigidBody2D& body, BoxCollider2D&) { body.SetPosition({3, 4}); }},
        {"the crate turned", [](RigidBody2D& body, BoxCollider2D&) { body.SetRotation(30); }},
        {"the crate out of the simulation", [](RigidBody2D& body, BoxCollider2D&) { body.SetSimulated(false); }},
        {"another contact of the crate destroyed", [](RigidBody2D&, BoxCollider2D& wall) { wall.SetEnabled(false); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new world for each case, since a change leaves the crate moved or out of the
        // simulation.
        Engine world;
        // Made first, the ground's side of the pair hears each stay first.
        SceneObject& ground = MakeObject(world, "Ground", {0, -0.5f});
        AddBox(ground, {10, 1});
        auto& groundReader = ground.AddComponent<PointReader>();
        SceneObject& crate = MakeObject(world, "Crate", {0, 0.5f});
        AddBox(crate, {1, 1});
        auto& body = crate.AddComponent<RigidBody2D>();
        // A crate at rest could otherwise fall asleep, and the check needs a stay in the very
        // frame it looks at.
        body.SetSleepMode(BodySleep::Never);
        auto& crateReader = crate.AddComponent<PointReader>();
        // The wall's left edge is at 0.49 and the crate's right edge at 0.5, so they start with a
        // slight overlap. That gives the crate the second contact which the last case destroys.
        SceneObject& wall = MakeObject(world, "Wall", {0.99f, 0.5f});
        auto& wallBox = AddBox(wall, {1, 1});
        // Lets the contacts begin and settle first, because the reader records stays and not
        // begins.
        for (int i = 0; i < 10; ++i) world.RunFrame(kStep);
        ASSERT_FALSE(groundReader.seen.empty());

        // Drops what the settling frames recorded, so the first entry on each side belongs to the
        // frame with the change.
        groundReader.seen.clear();
        crateReader.seen.clear();
        groundReader.afterReading = [&] { test.change(body, wallBox); };
        world.RunFrame(kStep);
        groundReader.afterReading = nullptr;
        // The ground touches only the crate; the wall has no body either, so the two make no
        // contact. The crate also touches the wall, which is why its own number of stays is not
        // fixed below.
        ASSERT_EQ(groundReader.seen.size(), 1u);
        const std::vector<ContactPoint2D>& before = groundReader.seen.front();
        ASSERT_FALSE(before.empty());
        for (const ContactPoint2D& point : before) EXPECT_NEAR(point.normal.y, -1, 1e-4f);
        // The crate's side comes after the change; its stay is still due.
        ASSERT_FALSE(crateReader.seen.empty());
        const std::vector<ContactPoint2D>& after = crateReader.seen.front();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Compared exactly, not within a tolerance: both sides must read the same stored
            // result, with only the sign of the normal differing.
            EXPECT_EQ(after[i].point.x, before[i].point.x);
            EXPECT_EQ(after[i].point.y, before[i].point.y);
            EXPECT_EQ(after[i].normal.x, -before[i].normal.x);
            EXPECT_EQ(after[i].normal.y, -before[i].normal.y);
            EXPECT_EQ(after[i].separation, before[i].separation);
        }
    }
}

// A Collision2D kept past its hook reads as no points rather than reaching
// into contacts Box2D has since moved or freed.
TEST_F(ContactsTest, ACollisionKeptPastItsHookReadsNoPoints) {
    SceneObject& ground = MakeObject(engine, "Ground", {0, -0.5f});
    AddBox(ground, {10, 1});
    // The crate starts with its underside on the ground's surface, so the contact begins within
    // the five steps.
    SceneObject& crate = MakeObject(engine, "Crate", {0, 0.5f});
    AddBox(crate, {1, 1});
    crate.AddComponent<RigidBody2D>();
    auto& crateLog = AddLog(crate, "crate", lines);
    Steps(5);
    // The log keeps both the Collision2D itself and the points it copied during the hook. The copy
    // shows that there were points to read, so the empty contacts afterwards are not just a
    // contact without any.
    ASSERT_FALSE(crateLog.began.empty());
    ASSERT_FALSE(crateLog.beganPoints.front().empty()) << "read in the hook";
    EXPECT_TRUE(crateLog.began.front().contacts.empty()) << "read after it";
}
