/*
 * Carries a component's settings and motion requests over to its Box2D body. A setter stores the
 * value first and forwards it when a body exists, so settings can change before the body is made
 * or after it is gone. Degrees become radians on the way in and turn back on the way out.
 * Teleports write the transform, then the body, then the synced pose that WorldSync compares
 * against, so the next sync finds nothing left to copy.
 */
#include "engine/physics/RigidBody2D.h"

#include "engine/object/EngineContext.h"
#include "engine/object/ObjectInternals.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Physics2D.h"

namespace engine {

namespace {
b2BodyType ToB2(BodyType2D type) {
    switch (type) {
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
}  // namespace

void RigidBody2D::OnEnabled() { GetEngine().Service<Physics2D>().AddBody(*this); }

void RigidBody2D::OnDisabled() {
    if (physics) physics->RemoveBody(*this);
}

// Sets the wanted mass while keeping the way the densities spread it. Box2D gives and takes
// inertia about the body's origin, so the centre's share (mass times squared distance) is taken
// off, the rest scaled, and the share at the new mass added. With mass 4, inertia 10, centre 1
// away and a set mass of 2: 10 - 4 = 6, times 0.5 is 3, plus 2 gives 5.
void RigidBody2D::ApplyMass() {
    if (!body || body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    // A mass of zero, below zero or NaN leaves the result of the densities in place.
    if (useAutoMass || !(mass > 0)) return;
    // Keep the shape of the inertia the densities give, at the set mass.
    b2MassData data;
    body->GetMassData(&data);
    float centerSquared = b2Dot(data.center, data.center);
    float inertiaAtCenter = data.I - data.mass * centerSquared;
    float factor = data.mass > 0 ? mass / data.mass : 0;
    data.mass = mass;
    data.I = inertiaAtCenter * factor + mass * centerSquared;
    body->SetMassData(&data);
}

void RigidBody2D::SetBodyType(BodyType2D value) {
    bodyType = value;
    if (!body) return;
    body->SetType(ToB2(value));
    // Box2D works the mass out from the densities again when the type changes, so the set mass
    // must be applied afterwards.
    ApplyMass();
}

void RigidBody2D::SetSimulated(bool value) {
    simulated = value;
    // Disabling keeps the Box2D body but takes its fixtures out of the broadphase, so queries no
    // longer meet them.
    if (body) body->SetEnabled(value);
}

void RigidBody2D::SetMass(float value) {
    mass = value;
    ApplyMass();
}

void RigidBody2D::SetGravityScale(float value) {
    gravityScale = value;
    if (body) body->SetGravityScale(value);
}

void RigidBody2D::SetLinearDrag(float value) {
    linearDrag = value;
    if (body) body->SetLinearDamping(value);
}

void RigidBody2D::SetAngularDrag(float value) {
    angularDrag = value;
    if (body) body->SetAngularDamping(value);
}

void RigidBody2D::SetFreezeRotation(bool value) {
    freezeRotation = value;
    if (!body) return;
    body->SetFixedRotation(value);
    ApplyMass();
}

void RigidBody2D::SetSleepMode(BodySleep value) {
    sleepMode = value;
    // StartsAsleep merely permits sleep here; it does not put a live body to sleep.
    if (body) body->SetSleepingAllowed(value != BodySleep::Never);
}

Vector2 RigidBody2D::Velocity() const {
    if (!body) return pendingVelocity;
    b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::SetVelocity(Vector2 value) {
    pendingVelocity = value;
    if (body) body->SetLinearVelocity({value.x, value.y});
}

float RigidBody2D::AngularVelocity() const {
    // The pending value is already in degrees, so just the body's reading is converted.
    return body ? body->GetAngularVelocity() * kRadToDeg : pendingAngularVelocity;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity = degreesPerSecond;
    if (body) body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void RigidBody2D::AddForce(Vector2 force) {
    // Without a body the force is dropped, not kept for later.
    if (body) body->ApplyForceToCenter({force.x, force.y}, true);
}

void RigidBody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint) {
    if (body) body->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}

void RigidBody2D::AddImpulse(Vector2 impulse) {
    if (body) body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

Vector2 RigidBody2D::Position() const {
    if (!body) return GetTransform().Position().XY();
    b2Vec2 p = body->GetPosition();
    return {p.x, p.y};
}

float RigidBody2D::Rotation() const { return body ? body->GetAngle() * kRadToDeg : GetTransform().RotationZ(); }

void RigidBody2D::SetPosition(Vector2 value) {
    Transform& transform = GetTransform();
    transform.SetPosition({value.x, value.y, transform.Position().z});
    if (!body) return;
    // Physics2D is told before the body moves, as in WorldSync::SyncBody.
    physics->BeforeWorldChange();
    body->SetTransform({value.x, value.y}, body->GetAngle());
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    // Read back from the transform, because SyncBody compares its reading for exact equality.
    syncedPosition = transform.Position().XY();
}

void RigidBody2D::SetRotation(float degrees) {
    Transform& transform = GetTransform();
    transform.SetRotationZ(degrees);
    if (!body) return;
    physics->BeforeWorldChange();
    body->SetTransform(body->GetPosition(), degrees * kDegToRad);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    SetSyncedAngle(transform.RotationZ());
}

// Works out the reading of a pending rotation on first use and keeps it, so write-backs whose
// angle nobody asks for skip that cost.
float RigidBody2D::SyncedAngle() {
    if (syncedAnglePending) {
        syncedAngle = PendingRotation::ReadingZ(syncedEuler);
        syncedAnglePending = false;
    }
    return syncedAngle;
}

// Merely records the target; a later call before the step replaces it. WorldSync::ApplyMoveTargets
// turns it into a velocity: 1 unit away with a 0.02 s step gives 50 units per second.
void RigidBody2D::MovePosition(Vector2 target) {
    hasMoveTarget = true;
    moveTarget = target;
}

bool RigidBody2D::IsSleeping() const { return !body || !body->IsAwake(); }

void RigidBody2D::Sleep() {
    // Box2D also zeroes the velocities and pending forces of a body put to sleep this way.
    if (body) body->SetAwake(false);
}

void RigidBody2D::WakeUp() {
    if (body && body->GetType() != b2_staticBody) body->SetAwake(true);
}

TQ_REGISTER_COMPONENT(RigidBody2D, engine::Component) {
    type.Field("bodyType", &RigidBody2D::bodyType);
    type.Field("simulated", &RigidBody2D::simulated);
    type.Field("mass", &RigidBody2D::mass);
    type.Field("useAutoMass", &RigidBody2D::useAutoMass);
    type.Field("gravityScale", &RigidBody2D::gravityScale);
    type.Field("linearDrag", &RigidBody2D::linearDrag);
    type.Field("angularDrag", &RigidBody2D::angularDrag);
    type.Field("freezeRotation", &RigidBody2D::freezeRotation);
    type.Field("sleepMode", &RigidBody2D::sleepMode);
    type.Operation("SetSimulated", &RigidBody2D::SetSimulated);
    type.Operation("Sleep", &RigidBody2D::Sleep);
    type.Operation("WakeUp", &RigidBody2D::WakeUp);
    type.Property("BodyType", &RigidBody2D::BodyType);
    type.Property("Velocity", &RigidBody2D::Velocity);
    type.Property("IsSleeping", &RigidBody2D::IsSleeping);
}

}  // namespace engine
