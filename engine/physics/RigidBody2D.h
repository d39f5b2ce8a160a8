#pragma once
#include <cstddef>
#include <cstdint>
// A 2D rigid body. While it is active and enabled it owns one Box2D body;
// the colliders of its object and of descendants without a nearer body move
// with it. Before each physics step a transform that code moved is copied
// onto the body (which wakes it); after the step the body's position and
// z-rotation are written back to the transform, z stays as it is.
//
// Settings may be changed at any time and take effect at once. Angles are in
// degrees, angular velocities in degrees per second.
#include "engine/base/CallbackList.h"
#include "engine/object/Component.h"
#include "engine/object/TransformWatch.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"

class b2Body;

namespace engine {

class Physics2D;

enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class BodySleep { Never = 0, StartsAwake = 1, StartsAsleep = 2 };

class RigidBody2D : public Component {
    TQ_REFLECT(RigidBody2D)
public:
    BodyType2D BodyType() const { return bodyType; }
    void SetBodyType(BodyType2D value);
    // A body that is not simulated takes part in nothing: no motion, no contacts.
    bool Simulated() const { return simulated; }
    void SetSimulated(bool value);
    // Mass of a dynamic body; the colliders' densities only shape its inertia.
    float Mass() const { return mass; }
    void SetMass(float value);
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float value);
    float LinearDrag() const { return linearDrag; }
    void SetLinearDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool value);
    // StartsAsleep counts when the body joins the world (its object becomes
    // active); Never keeps it awake from the time it is set.
    BodySleep SleepMode() const { return sleepMode; }
    void SetSleepMode(BodySleep value);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 value);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Continuous forces: they act during the next physics step only, so call
    // them from every fixed step that should push. They wake the body.
    void AddForce(Vector2 force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint);
    void AddImpulse(Vector2 impulse);

    // The body's position and rotation (the transform's, while not simulated).
    Vector2 Position() const;
    float Rotation() const;
    // Moves body and transform at once (a teleport: no contacts on the way).
    void SetPosition(Vector2 value);
    void SetRotation(float degrees);
    // Kinematic bodies: reach this position during the next physics step,
    // pushing dynamic bodies on the way.
    void MovePosition(Vector2 target);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();
    // Raised after a physics step in which the body fell asleep (true) or
    // woke up (false); Box2D itself reports neither.
    CallbackList<bool> sleepChanged;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Physics2D;
    friend class ColliderFixtures;
    friend class ContactTracker;
    friend class WorldSync;

    void ApplyMass();

    BodyType2D bodyType = BodyType2D::Dynamic;
    bool simulated = true;
    float mass = 1;
    bool useAutoMass = false;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    BodySleep sleepMode = BodySleep::StartsAwake;

    // Values kept while there is no Box2D body.
    Vector2 pendingVelocity;
    float pendingAngularVelocity = 0;

    // Kept by Physics2D.
    Physics2D* physics = nullptr;
    b2Body* body = nullptr;
    Vector2 syncedPosition;
    // The transform's RotationZ when last copied to or from the body; while
    // `syncedAnglePending`, that of the transform's pending rotation
    // `syncedEuler`, worked out when first needed.
    float syncedAngle = 0;
    bool syncedAnglePending = false;
    Vector3 syncedEuler;
    float SyncedAngle();
    void SetSyncedAngle(float degrees) {
        syncedAngle = degrees;
        syncedAnglePending = false;
    }
    // The transform's WorldStamp when it was last copied to or from the body.
    std::uint64_t syncedStamp = ~std::uint64_t{0};
    // Lists this in Physics2D's changes when the transform moves.
    TransformWatch watch{*this};
    // Slot in Physics2D's list of bodies.
    std::size_t physicsIndex = 0;
    bool wasSleeping = false;
    bool hasMoveTarget = false;
    Vector2 moveTarget;
};

}  // namespace engine
