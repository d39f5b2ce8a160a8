#include "engine/object/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <tuple>
#include <utility>

#include "engine/base/Portable.h"
#include "engine/object/ObjectInternals.h"
#include "engine/object/SceneObject.h"
#include "engine/object/TransformWatch.h"

namespace engine {

namespace {
float SafeInverse(float v) { return v == 0 ? 0 : 1 / v; }

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Quaternion::Euler(degrees), the same product in the same order, with the
// turns about y and x kept from the last call: 2D objects turn about z
// only, so those two are the same every time. `s` and `c` are the sine and
// cosine of half the turn about z.
Quaternion EulerKeepingYX(Vector3 degrees, float s, float c) {
    struct Kept {
        float x = 0;
        float y = 0;
        Quaternion yx = Quaternion::AngleAxis(0, {0, 1, 0}) * Quaternion::AngleAxis(0, {1, 0, 0});
    };
    thread_local Kept kept;
    if (BitCast<std::uint32_t>(degrees.x) != BitCast<std::uint32_t>(kept.x) ||
        BitCast<std::uint32_t>(degrees.y) != BitCast<std::uint32_t>(kept.y)) {
        kept.x = degrees.x;
        kept.y = degrees.y;
        kept.yx = Quaternion::AngleAxis(degrees.y, {0, 1, 0}) * Quaternion::AngleAxis(degrees.x, {1, 0, 0});
    }
    // Quaternion::AngleAxis(degrees.z, {0, 0, 1}), the same operations
    // without normalising the axis, a unit already (so n.z * s is s).
    return kept.yx * Quaternion{0.0f * s, 0.0f * s, s, c};
}

float HalfTurnZ(Vector3 degrees) { return degrees.z * kDegToRad * 0.5f; }

Quaternion EulerKeepingYX(Vector3 degrees) {
    const float half = HalfTurnZ(degrees);
    return EulerKeepingYX(degrees, std::sin(half), std::cos(half));
}

// A turn about z alone (x and y zeros) within this half angle has a sine of
// the half angle's sign, zero only at zero, and a positive cosine.
constexpr float kPendingHalfTurn = 1.5f;

bool CanPend(Vector3 degrees) {
    return degrees.x == 0 && degrees.y == 0 && std::fabs(HalfTurnZ(degrees)) < kPendingHalfTurn;
}

// q.EulerAngles(), bit for bit, with the work for a turn about z alone (x
// and y zero, as every 2D rotation has) cut short: there the x and y angles
// are zeros of the sign their formulas give (asin and atan2 keep a zero's
// sign, as does wrapping it), and only the z angle needs computing.
Vector3 EulerAnglesOf(const Quaternion& q) {
    if (q.x != 0 || q.y != 0 || !std::isfinite(q.z) || !std::isfinite(q.w)) return q.EulerAngles();
    const float sx = std::clamp(-(2 * (q.y * q.z - q.w * q.x)), -1.0f, 1.0f);
    const float ay = 2 * (q.x * q.z + q.w * q.y);
    const float az = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    return {sx * kRadToDeg, ay * kRadToDeg, Quaternion::WrapDegrees(az * kRadToDeg)};
}

// EulerAnglesOf(EulerKeepingYX(degrees).Normalized()).x and .y for angles
// that CanPend, without the sine and cosine: the quaternion's x and y are
// zeros there, and so are both angles; which zeros (+0 or -0) follows from
// the signs alone (of x, y, the sine and the cosine, all nonzero values
// alike), so any sine and cosine of the same signs give the same bits.
std::pair<float, float> PendingEulerXY(Vector3 degrees) {
    const float half = HalfTurnZ(degrees);
    const unsigned key = (std::signbit(degrees.x) ? 1u : 0u) | (std::signbit(degrees.y) ? 2u : 0u) |
                         (std::signbit(half) ? 4u : 0u) | (half == 0 ? 8u : 0u);
    struct Known {
        bool known = false;
        float x = 0;
        float y = 0;
    };
    thread_local std::array<Known, 16> table{};
    Known& entry = table[key];
    if (!entry.known) {
        const float s = half == 0 ? half : std::copysign(0.5f, half);
        const Quaternion q = EulerKeepingYX(degrees, s, 0.75f).Normalized();
        const Vector3 angles = EulerAnglesOf(q);
        entry = {true, angles.x, angles.y};
    }
    return {entry.x, entry.y};
}
}  // namespace

Transform::~Transform() {
    while (TransformWatch* watch = watches) {
        watches = watch->next;
        watch->Leave();
        watch->transform = nullptr;
        watch->next = nullptr;
    }
}

void Transform::Changed() {
    ++version;
    // Forgetting the kept values lists this transform's watches first.
    if (keptBelow)
        ForgetWorld();
    else
        ListWatches();
}

void Transform::ListWatches() const {
    for (TransformWatch* watch = watches; watch; watch = watch->next) watch->Join();
}

Transform* Transform::Parent() const {
    SceneObject* parent = owner->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(Vector3 position) {
    localPosition = position;
    Changed();
}

void Transform::MakePendingRotation() const {
    localRotation = EulerKeepingYX(pendingEuler).Normalized();
    rotationPending = false;
}

bool PendingRotation::Of(const Transform& transform, Vector3& degrees) {
    if (transform.rotationPending) degrees = transform.pendingEuler;
    return transform.rotationPending;
}

float PendingRotation::ReadingZ(Vector3 degrees) {
    // RotationZ of a root: the Euler angles of its local rotation.
    return EulerAnglesOf(EulerKeepingYX(degrees).Normalized()).z;
}

bool PendingRotation::WholeReadingZ(Vector3 degrees, float& reading) {
    // The reading is within 1e-4 of the angle (a few roundings of a value
    // under 172 degrees), so within 1e-3 of the whole degree, where
    // Quaternion::WrapDegrees snaps it.
    if (!CanPend(degrees)) return false;
    const float whole = std::round(degrees.z);
    if (!(std::fabs(degrees.z - whole) < 8e-4f)) return false;
    reading = whole < 0 ? whole + 360.0f : whole;
    return true;
}

void Transform::SetLocalRotation(Quaternion rotation) {
    rotationPending = false;
    localRotation = rotation.Normalized();
    Changed();
}

void Transform::SetLocalScale(Vector3 scale) {
    localScale = scale;
    Changed();
}

std::uint64_t Transform::WorldStamp() const {
    std::uint64_t stamp = 0;
    for (const Transform* at = this; at; at = at->Parent()) stamp += at->version;
    return stamp;
}

void Transform::ForgetWorld() const {
    if (!keptBelow) return;
    keptBelow = false;
    kept = 0;
    ListWatches();
    for (const auto& child : owner->Children()) child->GetTransform().ForgetWorld();
}

void Transform::NoteKept() const {
    for (const Transform* at = this; at && !at->keptBelow; at = at->Parent()) at->keptBelow = true;
}

Vector3 Transform::Position() const {
    if (kept & kPosition) return worldPosition;
    Transform* parent = Parent();
    worldPosition = parent ? parent->TransformPoint(localPosition) : localPosition;
    kept |= kPosition;
    NoteKept();
    return worldPosition;
}

Vector3 Transform::EulerAngles() const {
    if (kept & kEuler) return worldEuler;
    worldEuler = EulerAnglesOf(Rotation());
    kept |= kEuler;
    NoteKept();
    return worldEuler;
}

float Transform::RotationZ() const { return EulerAngles().z; }

void Transform::SetPosition(Vector3 position) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    if (kept & kRotation) return worldRotation;
    Transform* parent = Parent();
    worldRotation = parent ? parent->Rotation() * LocalRotationNow() : LocalRotationNow();
    kept |= kRotation;
    NoteKept();
    return worldRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    Transform* parent = Parent();
    SetLocalRotation(parent ? parent->Rotation().Inverse() * rotation : rotation);
}

void Transform::SetRotationZ(float degrees) {
    Vector3 euler = EulerAngles();
    euler.z = degrees;
    SetRotation(EulerKeepingYX(euler));
}

void Transform::SetPositionAndRotationZ(Vector3 position, float degrees) {
    Transform* parent = Parent();
    if (!parent) {
        // The Euler angles the setter reads, without making a pending
        // rotation only for its x and y.
        Vector3 euler;
        if (kept & kEuler)
            euler = worldEuler;
        else if (rotationPending)
            std::tie(euler.x, euler.y) = PendingEulerXY(pendingEuler);
        else
            euler = EulerAngles();
        euler.z = degrees;
        if (CanPend(euler)) {
            pendingEuler = euler;
            rotationPending = true;
            localPosition = position;
            Changed();
            return;
        }
    }
    Vector3 euler = EulerAngles();
    euler.z = degrees;
    const Quaternion rotation = EulerKeepingYX(euler);
    // The parent's pose does not depend on this one: both parts read it as
    // the separate setters would.
    rotationPending = false;
    localRotation = (parent ? parent->Rotation().Inverse() * rotation : rotation).Normalized();
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
    Changed();
}

Vector3 Transform::LossyScale() const {
    if (kept & kScale) return worldScale;
    Transform* parent = Parent();
    worldScale = parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
    kept |= kScale;
    NoteKept();
    return worldScale;
}

void Transform::Rotate(Vector3 degrees, Space space) {
    Quaternion delta = Quaternion::Euler(degrees);
    if (space == Space::Local) {
        SetLocalRotation(LocalRotationNow() * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = localPosition + LocalRotationNow() * Vector3::Scale(localScale, local);
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* parent = Parent();
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = LocalRotationNow().Inverse() * (inParent - localPosition);
    return {unrotated.x * SafeInverse(localScale.x), unrotated.y * SafeInverse(localScale.y),
            unrotated.z * SafeInverse(localScale.z)};
}

void Transform::SetRight(Vector3 direction) { SetRotation(Quaternion::FromToRotation({1, 0, 0}, direction)); }

}  // namespace engine
