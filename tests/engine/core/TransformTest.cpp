#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using engine::Engine;
using engine::SceneObject;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(TransformTest, ChildFollowsParentPositionRotationAndScale) {
    Engine engine;
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = engine.CreateObject("Child", &parent);
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotationZ(90);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    child.GetTransform().SetLocalPosition({1, 0, 0});
    ExpectNear(child.GetTransform().Position(), {10, 2, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 1});
    ExpectNear(child.GetTransform().Right(), {0, 1, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint(child.GetTransform().Position()), {1, 0, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPose) {
    Engine engine;
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    SceneObject& item = engine.CreateObject("Item", &a);
    a.GetTransform().SetPosition({3, 4, 0});
    b.GetTransform().SetPosition({-5, 1, 2});
    b.GetTransform().SetRotationZ(45);
    b.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    item.GetTransform().SetLocalPosition({1, 1, 0});
    Vector3 before = item.GetTransform().Position();

    item.SetParent(&b);
    ExpectNear(item.GetTransform().Position(), before);
    ExpectNear(item.GetTransform().LossyScale(), {1, 1, 1});
    EXPECT_NEAR(item.GetTransform().RotationZ(), 0, 1e-3f);
    EXPECT_EQ(item.Parent(), &b);

    item.SetParent(nullptr);
    ExpectNear(item.GetTransform().Position(), before);
    EXPECT_EQ(item.Path(), "Item");
}

TEST(TransformTest, EulerRotationInLocalAndWorldAxes) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Flip");
    object.GetTransform().SetRotationZ(30);
    object.GetTransform().Rotate({0, 180, 0}, engine::Space::World);
    // Flipped about y: right points the other way, the z angle mirrors.
    ExpectNear(object.GetTransform().Right(), {-0.8660254f, 0.5f, 0});
    object.GetTransform().SetRight({0, -1, 0});
    ExpectNear(object.GetTransform().Right(), {0, -1, 0});
    ExpectNear(object.GetTransform().TransformDirection({1, 0, 0}), {0, -1, 0});
}

}  // namespace
