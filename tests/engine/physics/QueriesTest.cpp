// Queries by layer mask: ray casts, circle and point overlaps, and the
// order in which they return colliders.
#include <gtest/gtest.h>

#include <array>

#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physicstest;

namespace {

// Places unit boxes at chosen positions, depths and layers and checks which colliders a query
// returns and in what order. No frame is ever run: queries have to see objects as soon as they are
// created, moved or disabled. Results are compared by object name, so a failure prints readable
// lists. Where the order is checked, boxes are created in a different order from the expected one,
// so creation order cannot pass by luck.
class QueriesTest : public ::testing::Test {
protected:
    // Each box reaches 0.5 from its position on every side, and the distances expected below
    // follow from that.
    BoxCollider2D& Box(const std::string& name, Vector2 position, float z = 0, int layer = 0, bool trigger = false) {
        SceneObject& object = MakeObject(engine, name, position, z);
        object.SetLayer(layer);
        return AddBox(object, {1, 1}, trigger);
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> names;
        for (Collider2D* collider : colliders) names.push_back(collider->Object().Name());
        return names;
    }
    static std::vector<std::string> Names(const std::vector<RayHit2D>& hits) {
        std::vector<std::string> names;
        for (const RayHit2D& hit : hits) names.push_back(hit.collider->Object().Name());
        return names;
    }
    Engine engine;
    Physics2D& physics = engine.Service<Physics2D>();
};

TEST_F(QueriesTest, AZeroDirectionRayCastReturnsEveryColliderUnderThePointFrontMostFirst) {
    Box("Back", {0, 0}, 5);
    Box("Front", {0.3f, 0}, -2, 0, true);
    Box("Middle", {-0.3f, 0.2f}, 1);
    // Has the lowest z of them all but does not cover the origin, so it would head the list if
    // position were ignored.
    Box("Beside", {3, 0}, -9);
    Box("OtherLayer", {0, 0}, 0, 4);
    // The mask has a bit for each layer, and ~(1u << 4) lets through all but layer 4. The
    // remaining boxes come by rising z: -2, 1, 5.
    auto hits = physics.RaycastAll({0, 0}, {0, 0}, 100, ~(1u << 4));
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Front", "Middle", "Back"}));
    for (const RayHit2D& hit : hits) {
        EXPECT_EQ(hit.distance, 0);
        EXPECT_EQ(hit.point, Vector2(0, 0));
    }
    EXPECT_EQ(physics.RaycastAll({0, 0}, {0, 0}, 100, 1u << 4).size(), 1u) << "the mask picks the layer";
    // Front is the one trigger under the point, so it alone drops out.
    physics.queriesHitTriggers = false;
    EXPECT_EQ(Names(physics.RaycastAll({0, 0}, {0, 0}, 100, ~(1u << 4))),
              (std::vector<std::string>{"Middle", "Back"}));
}

TEST_F(QueriesTest, ARayCastHitsEachColliderOnceNearestFirst) {
    Box("Far", {6, 0});
    Box("Near", {2, 0});
    // A depth of 9 puts this box behind the others, yet it comes first: a real ray sorts by
    // distance, not by z.
    Box("Start", {0, 0}, 9);
    Box("Behind", {-3, 0});
    Box("OutOfReach", {20, 0});
    // The direction has length 2 but the reach stays 10. If the length multiplied it, the ray
    // would reach x = 20 and hit OutOfReach, whose near face is at 19.5.
    auto hits = physics.RaycastAll({0, 0}, {2, 0}, 10);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Start", "Near", "Far"}));
    EXPECT_EQ(hits[0].distance, 0) << "the collider around the origin counts, at distance 0";
    // The origin is inside this box, so there is no face to take a normal from, and the result
    // points back against the ray.
    EXPECT_EQ(hits[0].normal, Vector2(-1, 0));
    // Near is centred at 2, so its face is at 1.5. In the same way Far, centred at 6, is hit at
    // 5.5.
    EXPECT_NEAR(hits[1].distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[1].point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[1].normal.x, -1, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-3f);
    EXPECT_EQ(physics.RaycastAll({0, 5}, {1, 0}).size(), 0u) << "nothing along y = 5";
}

TEST_F(QueriesTest, CircleOverlapFillsAFixedBufferFrontMostFirst) {
    // 30 small boxes in range, at z 0..29, made in a shuffled order.
    for (int i = 0; i < 30; ++i) {
        // 7 and 30 share no factor, so i * 7 % 30 gives each depth from 0 to 29 exactly once: 0,
        // 7, 14, 21, 28, 5 and so on.
        int z = (i * 7) % 30;
        Box("Box" + std::to_string(z), {static_cast<float>(i % 6) * 0.3f, static_cast<float>(i / 6) * 0.3f},
            static_cast<float>(z));
    }
    Box("Outside", {10, 10});
    std::array<Collider2D*, 20> buffer{};
    // The result is the number written, 20, not the 30 in range. They must be the front 20, so the
    // sorting has to come before the cut to the buffer's size.
    int count = physics.OverlapCircle({0.5f, 0.5f}, 3, buffer);
    ASSERT_EQ(count, 20);
    for (int i = 0; i < count; ++i) EXPECT_EQ(buffer[i]->Object().Name(), "Box" + std::to_string(i));

    std::array<Collider2D*, 40> roomy{};
    EXPECT_EQ(physics.OverlapCircle({0.5f, 0.5f}, 3, roomy), 30) << "all in range when they fit";
    // With no room in the buffer, the count is 0 even though boxes are in range.
    EXPECT_EQ(physics.OverlapCircle({0.5f, 0.5f}, 3, std::span<Collider2D*>()), 0);
    EXPECT_EQ(physics.OverlapCircle({0.5f, 0.5f}, 3, roomy, 0), 0) << "an empty mask";
}

TEST_F(QueriesTest, CircleOverlapMeetsShapesNotJustTheirCentres) {
    Box("Edge", {2, 0});
    std::array<Collider2D*, 4> buffer{};
    struct Case {
        float radius;
        int expected;
    };
    // The box's near face is at x = 1.5 and its centre at 2. Radius 1.4 stops short of the face,
    // while 1.6 meets it without reaching the centre.
    for (Case c : {Case{1.4f, 0}, Case{1.6f, 1}})
        EXPECT_EQ(physics.OverlapCircle({0, 0}, c.radius, buffer), c.expected) << c.radius;
}

TEST_F(QueriesTest, PointOverlapSeesTransformsMovedThisFrame) {
    BoxCollider2D& box = Box("Mover", {0, 0});
    EXPECT_EQ(physics.OverlapPoint({0, 0}), &box);
    // Without a step in between, the query itself has to bring the moved transform into the
    // physics world.
    box.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({5, 0}), &box);
    box.SetEnabled(false);
    EXPECT_EQ(physics.OverlapPoint({5, 0}), nullptr);
    EXPECT_TRUE(physics.OverlapPointAll({5, 0}).empty());
}

// Only what moved is taken over before a query; a collider moves with every
// object above it, at any depth, each time, and after a change of parent.
TEST_F(QueriesTest, PointOverlapSeesCollidersMovedThroughTheObjectsAboveThem) {
    SceneObject& top = MakeObject(engine, "Top", {0, 0});
    SceneObject& middle = MakeObject(engine, "Middle", {0, 0});
    middle.SetParent(&top);
    SceneObject& leaf = MakeObject(engine, "Leaf", {0, 0});
    leaf.SetParent(&middle);
    BoxCollider2D& box = AddBox(leaf, {1, 1});
    SceneObject& other = MakeObject(engine, "Other", {-20, 0});
    // These stand at x = 100, 102 and so on up to 138 and never move. The last check makes sure
    // that one of them is still found after all the updates.
    for (int i = 0; i < 20; ++i) AddBox(MakeObject(engine, "Rest" + std::to_string(i), {100.0f + i * 2, 0}), {1, 1});
    // False means that nothing, or some other collider, is at the point.
    auto at = [&](Vector2 point) { return physics.OverlapPoint(point) == &box; };

    EXPECT_TRUE(at({0, 0}));
    // The same move twice with a query between: each one is seen.
    top.GetTransform().SetPosition({3, 0, 0});
    EXPECT_TRUE(at({3, 0}));
    top.GetTransform().SetPosition({6, 0, 0});
    EXPECT_TRUE(at({6, 0}));
    EXPECT_FALSE(at({3, 0}));
    // Two moves at different depths between queries.
    middle.GetTransform().SetLocalPosition({0, 2, 0});
    top.GetTransform().SetPosition({1, 0, 0});
    // Middle adds 2 in y to top's (1, 0).
    EXPECT_TRUE(at({1, 2}));
    // A turn above moves the collider round the turned object.
    top.GetTransform().SetEulerAngles({0, 0, 90});
    // A quarter turn takes the offset (0, 2) to (-2, 0), and top's position (1, 0) brings it to
    // (-1, 0).
    EXPECT_TRUE(at({-1, 0}));
    // Moved to another parent, the collider follows that one from then on.
    leaf.SetParent(&other, false);
    // Passing false keeps the local position, which is zero, so the leaf lands on its new parent.
    EXPECT_TRUE(at({-20, 0}));
    top.GetTransform().SetPosition({30, 0, 0});
    // Top is no longer above the leaf, so its move must not reach the collider.
    EXPECT_TRUE(at({-20, 0}));
    other.GetTransform().SetPosition({-10, 5, 0});
    EXPECT_TRUE(at({-10, 5}));
    // A collider that stops and starts again takes its pose from then.
    box.SetEnabled(false);
    // This move happens while the collider is off, and must not be lost when it is switched on
    // again.
    other.GetTransform().SetPosition({-4, 0, 0});
    EXPECT_FALSE(at({-4, 0}));
    box.SetEnabled(true);
    EXPECT_TRUE(at({-4, 0}));
    // Rest5 was placed at 100 + 5 * 2 = 110.
    EXPECT_EQ(physics.OverlapPoint({110, 0})->Object().Name(), "Rest5");
}

}  // namespace
