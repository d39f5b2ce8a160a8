// Colliders without a rigid body: all of a scene's share one static body,
// their fixtures placed where their objects are. They must still behave as
// colliders of their own: found where they are now, gone when they go (in
// whatever order), and touching bodies as before a move.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

// Builds worlds whose colliders mostly have no rigid body. Row and HitsAlongRow belong together:
// the one lays boxes along the x axis, the other reads them back with a ray.
class StaticCollidersTest : public ::testing::Test {
protected:
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kStep);
    }
    // A row of unit boxes at x = 0, 2, 4, ...
    std::vector<BoxCollider2D*> Row(int count) {
        std::vector<BoxCollider2D*> row;
        // Box i is centred at 2 * i and one unit wide, so it ends at 2 * i + 0.5 and the next
        // begins one unit further on. No two boxes touch.
        for (int i = 0; i < count; ++i)
            row.push_back(&AddBox(MakeObject(engine, "Box" + std::to_string(i), {2.0f * i, 0}), {1, 1}));
        return row;
    }
    std::vector<Collider2D*> HitsAlongRow() {
        std::vector<Collider2D*> found;
        // The ray starts left of the first box and runs to the right through the centres. The hits
        // come in order of distance, which is the order of the row, so tests can compare whole
        // lists.
        for (const RayHit2D& hit : physics.RaycastAll({-5, 0}, {1, 0})) found.push_back(hit.collider);
        return found;
    }
    // The caller must have put a ground at the origin, one unit high: its top is at 0.5, so the
    // crate starts at its resting height of 1.0. The contact lines go to the caller's vector.
    RigidBody2D& RestingCrate(std::vector<std::string>& lines) {
        SceneObject& crate = MakeObject(engine, "Crate", {0, 1.0f});
        AddBox(crate, {1, 1});
        AddLog(crate, "Crate", lines);
        RigidBody2D& body = crate.AddComponent<RigidBody2D>();
        // Stops as soon as the crate sleeps and gives up after 300 steps, so a caller that needs
        // it asleep has to check.
        for (int i = 0; i < 300 && !body.IsSleeping(); ++i) Steps(1);
        return body;
    }
    Engine engine;
    Physics2D& physics = engine.Service<Physics2D>();
};

TEST_F(StaticCollidersTest, AColliderMovedTurnedOrScaledIsMetWhereItIsNow) {
    struct Case {
        const char* change;
        void (*apply)(Transform&);
        Vector2 inside;   // inside the box only after the change
        Vector2 outside;  // inside the box only before it
    };
    // The bar is 4 by 2, reaching 2 to each side and 1 up and down. Turned by 90 degrees it
    // reaches 1 and 2 instead, so (0, 1.5) comes in and (1.5, 0) drops out. Scaled to a fifth of
    // its height it reaches only 0.2 up, which leaves out (0, 0.5).
    const Case cases[] = {
        {"moved", [](Transform& t) { t.SetPosition({5, 0, 0}); }, {5, 0}, {0, 0}},
        {"turned", [](Transform& t) { t.SetRotationZ(90); }, {0, 1.5f}, {1.5f, 0}},
        {"scaled", [](Transform& t) { t.SetLocalScale({1, 0.2f, 1}); }, {1.5f, 0}, {0, 0.5f}},
    };
    for (const Case& c : cases) {
        Engine local;
        Physics2D& world = local.Service<Physics2D>();
        SceneObject& bar = MakeObject(local, "Bar", {0, 0});
        AddBox(bar, {4, 2});
        // A second collider on the shared static body. Placing the bar anew must not move or drop
        // its neighbour.
        AddBox(MakeObject(local, "Other", {20, 0}), {1, 1});
        // Lets the world take in the bar at its first place, so that the change below is a move of
        // an existing fixture and not its creation.
        local.RunFrame(kStep);
        ASSERT_NE(world.OverlapPoint(c.outside), nullptr) << c.change;
        c.apply(bar.GetTransform());
        local.RunFrame(kStep);
        EXPECT_EQ(world.OverlapPoint(c.inside), bar.FindComponent<Collider2D>()) << c.change;
        EXPECT_EQ(world.OverlapPoint(c.outside), nullptr) << c.change << ": nothing left where it was";
        EXPECT_NE(world.OverlapPoint({20, 0}), nullptr) << c.change << ": the others stay";
    }
}

TEST_F(StaticCollidersTest, CollidersThatGoInAnyOrderLeaveNothingBehind) {
    constexpr int kCount = 12;
    struct Case {
        const char* order;
        std::vector<int> gone;
    };
    std::vector<int> all(kCount);
    for (int i = 0; i < kCount; ++i) all[i] = i;
    // Both directions matter because the colliders share one body: removing one must not upset
    // what is kept about the rest, whether it came first or last.
    std::vector<int> reversed(all.rbegin(), all.rend());
    const Case cases[] = {
        {"in the order they came (as a scene is torn down)", all},
        {"newest first", reversed},
        {"every other one", {1, 3, 5, 7, 9, 11}},
        {"one in the middle", {6}},
    };
    for (const Case& c : cases) {
        Engine local;
        Physics2D& world = local.Service<Physics2D>();
        std::vector<BoxCollider2D*> row;
        for (int i = 0; i < kCount; ++i)
            row.push_back(&AddBox(MakeObject(local, "Box" + std::to_string(i), {2.0f * i, 0}), {1, 1}));
        local.RunFrame(kStep);
        // The indices refer to the row, which keeps its pointers. A disabled collider still exists
        // and can be switched on again below.
        for (int i : c.gone) row[i]->SetEnabled(false);
        // The colliders left over, in row order, as the ray will report them. For every other one
        // gone these are 0, 2, 4, 6, 8 and 10, and for all gone the list is empty.
        std::vector<Collider2D*> expected;
        for (int i = 0; i < kCount; ++i)
            if (std::find(c.gone.begin(), c.gone.end(), i) == c.gone.end()) expected.push_back(row[i]);
        std::vector<Collider2D*> found;
        for (const RayHit2D& hit : world.RaycastAll({-5, 0}, {1, 0})) found.push_back(hit.collider);
        // Asked right after the disabling and again after a frame, because a collider has to
        // vanish at once and must not come back with the step.
        EXPECT_EQ(found, expected) << c.order << ", before the next step";
        local.RunFrame(kStep);
        found.clear();
        for (const RayHit2D& hit : world.RaycastAll({-5, 0}, {1, 0})) found.push_back(hit.collider);
        EXPECT_EQ(found, expected) << c.order << ", after it";
        // Back again, on a body of their scene.
        for (int i : c.gone) row[i]->SetEnabled(true);
        local.RunFrame(kStep);
        found.clear();
        for (const RayHit2D& hit : world.RaycastAll({-5, 0}, {1, 0})) found.push_back(hit.collider);
        // Only the number is compared here: 12 hits mean that each box is back and none is there
        // twice.
        EXPECT_EQ(found.size(), std::size_t{kCount}) << c.order << ", enabled again";
    }
}

TEST_F(StaticCollidersTest, QueriesWithoutAutomaticSyncPassLeavingCollidersBy) {
    std::vector<BoxCollider2D*> row = Row(3);
    Steps(1);
    // From here on queries no longer bring moved transforms up to date by themselves. Colliders
    // that were disabled or destroyed must be missing all the same.
    physics.autoSyncTransforms = false;
    row[0]->SetEnabled(false);
    row[2]->Object().Destroy();
    // A frame of zero length, so no time passes and the boxes that stay are where they were.
    engine.RunFrame(0);
    EXPECT_EQ(HitsAlongRow(), std::vector<Collider2D*>{row[1]});
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    std::array<Collider2D*, 4> buffer{};
    // The circle reaches from x = -3 to 7 and would meet all three boxes. The buffer has room for
    // four, so a count of 1 comes from the missing colliders and not from a lack of space.
    EXPECT_EQ(physics.OverlapCircle({2, 0}, 5, buffer), 1);
    EXPECT_EQ(buffer[0], row[1]);
}

TEST_F(StaticCollidersTest, ABodyRestingOnAColliderThatGoesWakesAtOnceAndFalls) {
    SceneObject& ground = MakeObject(engine, "Ground", {0, 0});
    AddBox(ground, {20, 1});
    std::vector<std::string> lines;
    RigidBody2D& crate = RestingCrate(lines);
    ASSERT_TRUE(crate.IsSleeping());
    ground.FindComponent<Collider2D>()->SetEnabled(false);
    // Checked before another step: losing the ground must wake the crate and report the end of the
    // contact straight away. A crate that slept on would hang in the air.
    EXPECT_FALSE(crate.IsSleeping()) << "as a body loses what it rests on";
    EXPECT_EQ(lines.back(), "Crate CollisionEnded Ground");
    Steps(10);
    EXPECT_LT(crate.Position().y, 0.9f);
}

TEST_F(StaticCollidersTest, AColliderMovedUnderARestingBodyKeepsTouchingIt) {
    SceneObject& ground = MakeObject(engine, "Ground", {0, 0});
    AddBox(ground, {20, 1});
    std::vector<std::string> lines;
    RigidBody2D& crate = RestingCrate(lines);
    ASSERT_EQ(lines, std::vector<std::string>{"Crate CollisionBegan Ground"});
    // Wakes the crate by hand, so that the following steps deal with its contact while the ground
    // has a new place.
    crate.WakeUp();
    // The ground now spans -9.75 to 10.25 and is still well under the crate, so the touch is never
    // really broken.
    ground.GetTransform().SetPosition({0.25f, 0, 0});
    Steps(5);
    // A fixture replaced carelessly would end the contact and begin a new one, adding two lines.
    // The unchanged list rules that out.
    EXPECT_EQ(lines, std::vector<std::string>{"Crate CollisionBegan Ground"}) << "one contact all along";
    EXPECT_NEAR(crate.Position().y, 1.0f, 0.02f);
}

}  // namespace
