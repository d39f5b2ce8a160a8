/*
 * Implements rotations as quaternions: building them from angles or directions, combining,
 * blending and applying them to vectors. Euler and EulerAngles are a pair that share one axis
 * order, and angles read back go through WrapDegrees. The formulas expect unit length, which
 * Normalized restores where a result may drift from it.
 */
#include "engine/base/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

}  // namespace

float Quaternion::WrapDegrees(float degrees) {
    // Within a turn fmod gives the angle itself, exactly.
    float wrapped = std::fabs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 becomes 270 here.
    if (wrapped < 0) wrapped += 360.0f;
    float rounded = std::round(wrapped);
    if (std::fabs(wrapped - rounded) < 1e-3f) wrapped = rounded;
    // Rounding can land on 360 itself: 359.9996 snaps to 360 and then returns as 0.
    return wrapped >= 360.0f ? wrapped - 360.0f : wrapped;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    // A quaternion stores half the angle, because applying it to a vector uses it twice.
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    // The rightmost factor acts first. Changing this order would also break the formulas in
    // EulerAngles().
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
    float m12 = 2 * (y * z - w * x);  // -sin(x)
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay;
    float az;
    // With x near 90 or -90 degrees, y and z turn about the same line and can't be told apart. The
    // other branch sets z to 0 and gives y the whole turn: Euler (90, 50, 20) reads back as about
    // (90, 30, 0).
    if (std::fabs(sx) < 0.9999f) {
        ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
        ay = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        az = 0;
    }
    return {WrapDegrees(ax * kRadToDeg), WrapDegrees(ay * kRadToDeg), WrapDegrees(az * kRadToDeg)};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return Identity();
    // For opposite directions the cross product vanishes, so any perpendicular axis serves for the
    // half turn. The y axis steps in when `a` lies along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross({1, 0, 0}, a);
        if (axis.SqrLength() < 1e-6f) axis = Vector3::Cross({0, 1, 0}, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Normalizing halves the angle without trigonometry: at 90 degrees the cross product has
    // length 1 and w is 1, and both become 0.7071, the sine and cosine of 45.
    return Quaternion{c.x, c.y, c.z, 1 + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation; flipping one takes the shorter way
    // round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) nears zero and the division below loses precision, so
    // blend linearly.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-9f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    // Gives q * v * inverse(q) with two cross products; holds for unit length.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

}  // namespace engine
