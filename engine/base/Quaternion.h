#pragma once
#include "engine/base/Vector3.h"

namespace engine {

// Unit quaternion. Euler angles are in degrees and apply about z first, then
// x, then y (so a 2D rotation is the z angle alone and a flip about y keeps it).
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static Quaternion Identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(Vector3 degrees);
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // An angle in [0, 360); whole numbers off only by float noise read as that number.
    static float WrapDegrees(float degrees);

    Vector3 EulerAngles() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
