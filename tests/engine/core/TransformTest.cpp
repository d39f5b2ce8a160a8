#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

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

// The kept world Euler angles and the turn about z are shortcuts: they must
// give the very bits the quaternion's own conversions give, zero signs
// included, since the physics and the state dump read them.
TEST(TransformTest, KeptEulerAnglesAndTurnsAboutZMatchTheQuaternionsBitForBit) {
    using engine::Quaternion;
    auto bits = [](Vector3 v) {
        return std::array<std::uint32_t, 3>{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                            std::bit_cast<std::uint32_t>(v.z)};
    };
    auto qbits = [](Quaternion q) {
        return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                                            std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    Engine engine;
    engine::Transform& transform = engine.CreateObject("Turner").GetTransform();
    std::vector<float> angles{0.0f, -0.0f, 90, 180, -180, 270, 360, 720, 1e-6f, -1e-6f, 359.9999f, 45.5f};
    for (float d = -725; d < 725; d += 0.37f) angles.push_back(d);
    for (float d : angles)
        for (float zeroX : {0.0f, -0.0f})
            for (float zeroY : {0.0f, -0.0f})
                for (float sign : {1.0f, -1.0f}) {
                    float half = d * 3.14159265f / 360;
                    transform.SetLocalRotation({zeroX, zeroY, sign * std::sin(half), sign * std::cos(half)});
                    Vector3 kept = transform.EulerAngles();
                    ASSERT_EQ(bits(kept), bits(transform.Rotation().EulerAngles())) << d;
                    ASSERT_EQ(bits(transform.EulerAngles()), bits(kept)) << "read again";

                    Quaternion turned = Quaternion::Euler({kept.x, kept.y, d + 1}).Normalized();
                    transform.SetRotationZ(d + 1);
                    ASSERT_EQ(qbits(transform.Rotation()), qbits(turned)) << d;
                    ASSERT_EQ(bits(transform.EulerAngles()), bits(turned.EulerAngles())) << d;
                }
    // A rotation that is not about z alone goes the full way.
    transform.SetEulerAngles({10, 20, 30});
    EXPECT_EQ(bits(transform.EulerAngles()), bits(transform.Rotation().EulerAngles()));
    Quaternion turned = Quaternion::Euler({transform.EulerAngles().x, transform.EulerAngles().y, 5}).Normalized();
    transform.SetRotationZ(5);
    EXPECT_EQ(qbits(transform.Rotation()), qbits(turned));
}

}  // namespace
