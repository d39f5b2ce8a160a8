#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// World values are composed through the parents when first read and kept
// until this transform or one above it changes: a change clears the kept
// values of its subtree (only as deep as any were kept), so reads are always
// current and a level of resting objects reads its poses for free. A
// service that mirrors poses hears of changes through a TransformWatch,
// which reaches only the watches of what moved.
//
// SetPositionAndRotationZ may keep a root's rotation as the angles it was
// given until it is read (ObjectInternals.h has the contract).
#include <cstdint>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"

namespace engine {

class SceneObject;
class TransformWatch;

enum class Space { World, Local };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *owner; }
    Transform* Parent() const;

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return LocalRotationNow(); }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 scale);
    Vector3 LocalEulerAngles() const { return LocalRotationNow().EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world rotation's angle about z, in degrees: the rotation of 2D objects.
    float RotationZ() const;
    void SetRotationZ(float degrees);
    // SetRotationZ(degrees) then SetPosition(position), as one change: for a
    // service that writes whole 2D poses back.
    void SetPositionAndRotationZ(Vector3 position, float degrees);
    // World scale as the product of the local scales up the hierarchy (exact
    // without rotations that mix axes).
    Vector3 LossyScale() const;

    // Rotates by Euler angles (degrees) about the world axes or the object's own.
    void Rotate(Vector3 degrees, Space space = Space::Local);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }

    // The object's +x axis in world space; setting it turns the object.
    Vector3 Right() const { return Rotation() * Vector3{1, 0, 0}; }
    void SetRight(Vector3 direction);
    Vector3 Up() const { return Rotation() * Vector3{0, 1, 0}; }

    // Counts every change of this transform (not of its parents); physics reads it.
    unsigned Version() const { return version; }
    // Changes whenever this transform or one of its parents changes (or the
    // object moves to another parent): the sum of the versions up the chain.
    std::uint64_t WorldStamp() const;
    // The object moved to another parent (its world pose may have changed).
    void NoteParentChanged() { Changed(); }

private:
    friend class TransformWatch;
    friend class TransformWatchList;
    friend class PendingRotation;

    void Changed();
    // Clears the kept world values here and below, and lists the watches
    // on the way.
    void ForgetWorld() const;
    // Marks this transform and those above as holding kept values (or a
    // watch), so that a change above walks down to it.
    void NoteKept() const;
    void ListWatches() const;
    const Quaternion& LocalRotationNow() const {
        if (rotationPending) MakePendingRotation();
        return localRotation;
    }
    void MakePendingRotation() const;

    enum Kept : unsigned { kPosition = 1, kRotation = 2, kScale = 4, kEuler = 8 };
    mutable unsigned kept = 0;
    // Some transform at or below this one holds kept values or a watch
    // that is not listed.
    mutable bool keptBelow = false;
    mutable Vector3 worldPosition;
    mutable Quaternion worldRotation;
    mutable Vector3 worldScale;
    mutable Vector3 worldEuler;

    SceneObject* owner;
    Vector3 localPosition;
    mutable Quaternion localRotation;
    // localRotation is owed: the Euler angles to make it from.
    mutable bool rotationPending = false;
    Vector3 pendingEuler;
    Vector3 localScale{1, 1, 1};
    unsigned version = 0;
    // The watches on this transform, linked through TransformWatch::next.
    TransformWatch* watches = nullptr;
};

}  // namespace engine
