#include "engine/object/Transform.h"

#include "engine/object/SceneObject.h"
#include "engine/object/TransformWatch.h"

namespace engine {

namespace {
float SafeInverse(float v) { return v == 0 ? 0 : 1 / v; }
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
    ListWatches();
    ForgetWorld();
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

void Transform::SetLocalRotation(Quaternion rotation) {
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
    worldEuler = Rotation().EulerAngles();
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
    worldRotation = parent ? parent->Rotation() * localRotation : localRotation;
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
    SetEulerAngles(euler);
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
        SetLocalRotation(localRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = localPosition + localRotation * Vector3::Scale(localScale, local);
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* parent = Parent();
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = localRotation.Inverse() * (inParent - localPosition);
    return {unrotated.x * SafeInverse(localScale.x), unrotated.y * SafeInverse(localScale.y),
            unrotated.z * SafeInverse(localScale.z)};
}

void Transform::SetRight(Vector3 direction) { SetRotation(Quaternion::FromToRotation({1, 0, 0}, direction)); }

}  // namespace engine
