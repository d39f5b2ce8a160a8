/*
 * Checks that a transform gives the right world values for what was written to it. The first tests
 * set up small hierarchies and compare poses within a tolerance. The next two compare bit
 * patterns: they work out the expected quaternion beside the transform, step by step, and the
 * shortcuts for turns about z must end on the same bits. The last two test PendingRotation
 * directly, which reads the z angle of a turn that is still kept as an angle.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/ObjectInternals.h"

using engine::Engine;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The tolerance covers the rounding of sines, cosines and products. Tests of the shortcuts compare
// bits instead, where it would hide the differences they look for.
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
    // Scale comes first, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns by 90
    // degrees to (0, 2, 0), and moves by 10 to (10, 2, 0).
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

    // By default a new parent keeps the world pose, so the local values are worked out anew: under
    // B, scaled by half and turned by 45 degrees, the item needs a local scale of 2 in x and y and
    // a turn of -45.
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
    // At 30 degrees, right is (0.866, 0.5, 0). Half a turn about the world's y axis negates x and
    // leaves y alone.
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
    // Compares bit patterns because 0.0f == -0.0f holds for floats, and a lost sign of zero would
    // go unnoticed.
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
    // Runs past two full turns either way, so wrapping is covered as well as the special values
    // above.
    for (float d = -725; d < 725; d += 0.37f) angles.push_back(d);
    for (float d : angles)
        for (float zeroX : {0.0f, -0.0f})
            for (float zeroY : {0.0f, -0.0f})
                for (float sign : {1.0f, -1.0f}) {
                    // A quaternion holds half the angle, in radians: 90 degrees gives about 0.785.
                    float half = d * 3.14159265f / 360;
                    transform.SetLocalRotation({zeroX, zeroY, sign * std::sin(half), sign * std::cos(half)});
                    Vector3 kept = transform.EulerAngles();
                    ASSERT_EQ(bits(kept), bits(transform.Rotation().EulerAngles())) << d;
                    // A second read, which may be answered from the kept angles, must not differ
                    // from the first.
                    ASSERT_EQ(bits(transform.EulerAngles()), bits(kept)) << "read again";

                    // Worked out before the write, because the x and y angles it carries over are
                    // those from before the turn.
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

// SetPositionAndRotationZ on a root keeps the angle and makes the quaternion
// when it is read; a chain of such writes, read in any way afterwards (or
// after a new parent, or overwritten), must give the bits of the quaternions
// made at once: each from the Euler angles of the one before.
TEST(TransformTest, TurnsAboutZWrittenAsAnglesReadAsTheQuaternionsMadeAtOnce) {
    using engine::Quaternion;
    auto qbits = [](Quaternion q) {
        return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                                            std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    auto bits = [](Vector3 v) {
        return std::array<std::uint32_t, 3>{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                            std::bit_cast<std::uint32_t>(v.z)};
    };
    // The ways a chain of writes can first be used. Each is tried on an object of its own, since
    // one read may already turn the kept angle into a quaternion and hide a mistake in another.
    enum class Read { Rotation, Euler, RotationZ, Local, PointOfChild, NewParent, Overwritten, Rotated };
    // The chain is cut at every length, so each value is the last one written once. The values lie
    // on both sides of the bound for keeping an angle: 171.5 is kept, 172 is not.
    const std::vector<float> chain{0.0f, -0.0f, 1e-7f, -3.5f, 171.5f, -171.5f, 172.0f, 10.25f, -1e-30f, 90, -0.3f};
    Engine engine;
    SceneObject& turnedParent = engine.CreateObject("Parent");
    turnedParent.GetTransform().SetEulerAngles({0, 0, 33});
    for (Read read : {Read::Rotation, Read::Euler, Read::RotationZ, Read::Local, Read::PointOfChild, Read::NewParent,
                      Read::Overwritten, Read::Rotated})
        for (float startSign : {1.0f, -1.0f})
            for (std::size_t length = 1; length <= chain.size(); ++length) {
                SCOPED_TRACE(testing::Message() << "read " << static_cast<int>(read) << ", start " << startSign
                                                << ", writes " << length);
                SceneObject& object = engine.CreateObject("Turner");
                SceneObject& child = engine.CreateObject("Child", &object);
                child.GetTransform().SetLocalPosition({1, 2, 0});
                engine::Transform& transform = object.GetTransform();
                // No turn at all, as the quaternion or its negative, with zeros of mixed signs:
                // (0, -0, 0, 1) or (-0, 0, 0, -1). Those signs pass through the Euler angles into
                // later steps.
                Quaternion expected{0.0f * startSign, -0.0f * startSign, 0.0f, startSign};
                transform.SetLocalRotation(expected);
                expected = expected.Normalized();
                for (std::size_t i = 0; i < length; ++i) {
                    // Follows the rule the transform must match: x and y are carried over from the
                    // previous step's Euler angles, and only z is replaced. Skipping the steps in
                    // between could change the last bits.
                    const Vector3 before = expected.EulerAngles();
                    expected = Quaternion::Euler({before.x, before.y, chain[i]}).Normalized();
                    transform.SetPositionAndRotationZ({static_cast<float>(i), 0, 0}, chain[i]);
                }
                switch (read) {
                case Read::Rotation: ASSERT_EQ(qbits(transform.Rotation()), qbits(expected)); break;
                case Read::Euler: ASSERT_EQ(bits(transform.EulerAngles()), bits(expected.EulerAngles())); break;
                case Read::RotationZ: {
                    // Beyond a half angle of 1.5 radians the quaternion is made at once.
                    Vector3 pending;
                    // A half angle of 1.5 radians is a turn of about 171.89 degrees, and no value
                    // in the chain falls between that and 171.8.
                    ASSERT_EQ(engine::PendingRotation::Of(transform, pending), std::fabs(chain[length - 1]) < 171.8f);
                    // Read from the kept angle before RotationZ is called below, so that both ways
                    // of getting the angle are compared.
                    const float z = engine::PendingRotation::Of(transform, pending) ? engine::PendingRotation::ReadingZ(pending)
                                                                       : expected.EulerAngles().z;
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(transform.RotationZ()),
                              std::bit_cast<std::uint32_t>(expected.EulerAngles().z));
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(z), std::bit_cast<std::uint32_t>(transform.RotationZ()));
                    break;
                }
                case Read::Local: ASSERT_EQ(qbits(transform.LocalRotation()), qbits(expected)); break;
                case Read::PointOfChild: {
                    // The last write placed the object at x = length - 1. The child's offset is
                    // turned by the expected rotation and added to that, so a position read
                    // through a child must take in the pending turn too.
                    const Vector3 at = Vector3{static_cast<float>(length - 1), 0, 0} + expected * Vector3{1, 2, 0};
                    ASSERT_EQ(bits(child.GetTransform().Position()), bits(at));
                    break;
                }
                case Read::NewParent:
                    // The local rotation was made as a root's, whatever the parent is when it is read.
                    object.SetParent(&turnedParent, false);
                    ASSERT_EQ(qbits(transform.LocalRotation()), qbits(expected));
                    ASSERT_EQ(qbits(transform.Rotation()), qbits(turnedParent.GetTransform().Rotation() * expected));
                    break;
                case Read::Overwritten:
                    // Nothing of the chain may remain, whether its last turn was still pending or
                    // not.
                    transform.SetRotation(Quaternion::Euler({0, 0, 12}));
                    ASSERT_EQ(qbits(transform.Rotation()), qbits(Quaternion::Euler({0, 0, 12}).Normalized()));
                    break;
                case Read::Rotated:
                    // Adds to the turn instead of replacing it, so the pending one must be worked
                    // out first.
                    transform.Rotate({0, 0, 5});
                    ASSERT_EQ(qbits(transform.Rotation()), qbits((expected * Quaternion::Euler({0, 0, 5})).Normalized()));
                    break;
                }
            }
}

// The physics reads a pending turn near a whole degree without working it
// out: it must be the reading's value.
TEST(TransformTest, APendingTurnNearAWholeDegreeReadsAsThatDegree) {
    std::vector<float> angles{0.0f, -0.0f, 1e-30f, -1e-30f, 1e-7f, -1e-7f, 7.9e-4f, -7.9e-4f};
    // For each whole degree, 101 steps of 1.58e-5 cover the span from 7.9e-4 below it to 7.9e-4
    // above it.
    for (int whole = -171; whole <= 171; ++whole)
        for (int i = 0; i <= 100; ++i) angles.push_back(static_cast<float>(whole) - 7.9e-4f + 1.58e-5f * static_cast<float>(i));
    // Angles next to zero are spread by exponent, since even steps would miss the very small ones.
    // The largest, about 2^-10.3, is again close to 7.9e-4.
    for (float exponent = -40; exponent < -10.3f; exponent += 0.01f) {
        angles.push_back(std::exp2(exponent));
        angles.push_back(-std::exp2(exponent));
    }
    int whole = 0;
    for (float d : angles)
        for (float zeroX : {0.0f, -0.0f}) {
            const Vector3 degrees{zeroX, 0.0f, d};
            float reading = -1;
            ASSERT_TRUE(engine::PendingRotation::WholeReadingZ(degrees, reading)) << d;
            ASSERT_EQ(reading, engine::PendingRotation::ReadingZ(degrees)) << d;
            ++whole;
        }
    EXPECT_GT(whole, 30000);
    float reading = 0;
    EXPECT_FALSE(engine::PendingRotation::WholeReadingZ({0, 0, 10.5f}, reading));
    // 10.0009 lies 9e-4 from the whole degree, just outside the span tested above, so the shortcut
    // must decline and leave the angle to the full reading.
    EXPECT_FALSE(engine::PendingRotation::WholeReadingZ({0, 0, 10.0009f}, reading));
    EXPECT_FALSE(engine::PendingRotation::WholeReadingZ({0, 0, 172.0f}, reading)) << "not a pending turn";
    EXPECT_FALSE(engine::PendingRotation::WholeReadingZ({10, 0, 0}, reading)) << "not about z alone";
}

// The physics decides whether a body turned from the angle it last wrote,
// without reading it back, when that reading lies within 4e-5 of it (every
// float angle was checked once; this samples them).
TEST(TransformTest, APendingTurnAwayFromWholeDegreesReadsWithinItsSpread) {
    double worst = 0;
    int sampled = 0;
    // Counts in integers and scales, so rounding does not build up over the nearly half a million
    // steps of 0.0007 degrees.
    for (int i = -1719000; i <= 1719000; i += 7) {
        const float d = static_cast<float>(i) * 1e-4f + 1.3e-5f;
        // Angles this close to a whole degree are left to the test before this one.
        if (std::fabs(d - std::round(d)) < 1.1e-3f) continue;
        const float reading = engine::PendingRotation::ReadingZ({0, 0, d});
        // Taking the remainder by 360 makes a reading of 350 for an angle of -10 count as no
        // difference.
        worst = std::max(worst, std::fabs(std::remainder(static_cast<double>(reading) - d, 360.0)));
        ++sampled;
    }
    // Guards the bound below, which would hold trivially if the skip above left nothing to
    // measure.
    EXPECT_GT(sampled, 100000);
    EXPECT_LT(worst, 4e-5);
}

}  // namespace
