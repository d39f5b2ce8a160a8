#include "engine/physics/WorldSync.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/object/ObjectInternals.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/ColliderFixtures.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

namespace {

// The bounds below follow from the reading's contract (ObjectInternals.h).
// A turn this far from the angle last written is a turn from its reading
// (which is within 1e-3 of it, modulo 360) by more than 1e-4.
constexpr float kClearTurn = 2e-3f;
// The reading's spread away from whole degrees, and at most 1.6e-5 that
// taking one from the other in floats adds: a turn from the angle written
// by less than 1e-4 less this, or more than 1e-4 and this, is as much a
// turn from the reading.
constexpr float kReadingSpread = 6e-5f;
// Where the reading may snap to a whole degree, with its own spread.
bool ReadingMaySnap(float degrees) { return std::fabs(degrees - std::round(degrees)) < 1.1e-3f; }

}  // namespace

// ---- into the world

void WorldSync::SyncTransforms() {
    TQ_ASSERT(!physics.world->IsLocked(), "transforms synced inside a step");
    if (bodyChanges.Empty() && colliderChanges.Empty()) return;
    // In the order of the lists of bodies and colliders (the order in which
    // they joined the world), as a pass over every one of them would, so
    // that Box2D sees the same calls in the same order.
    bodiesToSync.clear();
    for (TransformWatch* watch : bodyChanges.Listed())
        if (watch) bodiesToSync.push_back(static_cast<RigidBody2D*>(&watch->Owner()));
    collidersToSync.clear();
    for (TransformWatch* watch : colliderChanges.Listed())
        if (watch) collidersToSync.push_back(static_cast<Collider2D*>(&watch->Owner()));
    bodyChanges.Clear();
    colliderChanges.Clear();
    auto byIndex = [](const auto* x, const auto* y) { return x->physicsIndex < y->physicsIndex; };
    std::sort(bodiesToSync.begin(), bodiesToSync.end(), byIndex);
    std::sort(collidersToSync.begin(), collidersToSync.end(), byIndex);
    for (RigidBody2D* body : bodiesToSync) SyncBody(*body);
    for (Collider2D* collider : collidersToSync) SyncCollider(*collider);
}

void WorldSync::SyncBody(RigidBody2D& rigidBody) {
    b2Body* body = rigidBody.body;
    if (!body) return;
    const Transform& transform = rigidBody.GetTransform();
    const std::uint64_t stamp = transform.WorldStamp();
    if (stamp == rigidBody.syncedStamp) return;
    rigidBody.syncedStamp = stamp;
    Vector3 position = transform.Position();
    float angle = transform.RotationZ();
    if (position.x == rigidBody.syncedPosition.x && position.y == rigidBody.syncedPosition.y &&
        angle == rigidBody.SyncedAngle())
        return;
    physics.BeforeWorldChange();
    body->SetTransform({position.x, position.y}, angle * kDegToRad);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    rigidBody.syncedPosition = position.XY();
    rigidBody.SetSyncedAngle(angle);
}

void WorldSync::SyncCollider(Collider2D& collider) {
    const SceneObject& object = collider.Object();
    if (object.Parent() != collider.builtParent) collider.needsBuild = true;
    RigidBody2D* body = collider.attachedBody.Get();
    if (!collider.needsBuild) {
        if (body && !body->body) collider.needsBuild = true;
        if (!body && !collider.onSharedBody) collider.needsBuild = true;
    }
    const Transform& transform = object.GetTransform();
    const std::uint64_t stamp = transform.WorldStamp();
    if (!collider.needsBuild && stamp == collider.syncedStamp) return;
    collider.syncedStamp = stamp;
    if (!collider.needsBuild) {
        if (transform.LossyScale() != collider.builtScale) {
            collider.needsBuild = true;
        } else if (body) {
            collider.needsBuild = ColliderFixtures::ChainVersion(object, &body->Object()) != collider.builtChainVersion;
        } else {
            // A static collider lies on its scene's shared body, where only
            // new fixtures can move it.
            const Vector3 position = transform.Position();
            collider.needsBuild = position.x != collider.builtPosition.x || position.y != collider.builtPosition.y ||
                                  transform.RotationZ() != collider.builtAngle ||
                                  object.GetScene() != collider.sharedScene;
        }
    }
    if (collider.needsBuild) physics.BuildFixtures(collider);
}

// ---- the step's own changes

void WorldSync::ApplyMoveTargets(float fixedStep) {
    moved.clear();
    for (RigidBody2D* body : physics.bodies) {
        if (!body->hasMoveTarget || !body->body) continue;
        body->hasMoveTarget = false;
        if (body->body->GetType() == b2_staticBody || fixedStep <= 0) continue;
        moved.emplace_back(body, FromB2(body->body->GetLinearVelocity()));
        body->body->SetLinearVelocity(ToB2((body->moveTarget - FromB2(body->body->GetPosition())) / fixedStep));
        body->body->SetAwake(true);
    }
}

void WorldSync::RestoreMoveVelocities() {
    for (auto& [body, velocity] : moved) body->body->SetLinearVelocity(ToB2(velocity));
}

// ---- out of the world

void WorldSync::WriteBackBodies() {
    // What is written back here matches the world already; when nothing else
    // waits for a sync, the changes it lists need none.
    const bool inStep = bodyChanges.Empty() && colliderChanges.Empty();
    bool movedOthers = false;
    for (RigidBody2D* rigidBody : physics.bodies) {
        const b2Body* body = rigidBody->body;
        if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) continue;
        // Children of a moved body (a nested body, a collider of its own)
        // move with it and are synced as usual.
        const bool hasChildren = rigidBody->Object().ChildCount() > 0;
        if (hasChildren) movedOthers = true;
        // The body's own watches, and those of colliders on its object (which
        // move with it), need not hear of this write.
        bodyChanges.SetPaused(inStep && !hasChildren);
        colliderChanges.SetPaused(inStep && !hasChildren);
        WriteBackBody(*rigidBody);
    }
    bodyChanges.SetPaused(false);
    colliderChanges.SetPaused(false);
    if (inStep && !movedOthers) {
        bodyChanges.Clear();
        colliderChanges.Clear();
    }
}

void WorldSync::WriteBackBody(RigidBody2D& rigidBody) {
    const b2Body* body = rigidBody.body;
    Transform& transform = rigidBody.GetTransform();
    const b2Vec2 position = body->GetPosition();
    const float z = transform.Position().z;
    const float degrees = body->GetAngle() * kRadToDeg;
    // Turn and move are one change, the turn using the Euler angles the
    // last reading kept.
    const bool turned = TurnedFromSynced(rigidBody, degrees);
    if (turned) {
        transform.SetPositionAndRotationZ({position.x, position.y, z}, degrees);
        Vector3 pending;
        if (PendingRotation::Of(transform, pending)) {
            rigidBody.syncedAnglePending = true;
            rigidBody.syncedEuler = pending;
        } else {
            rigidBody.SetSyncedAngle(transform.RotationZ());
        }
    } else {
        transform.SetPosition({position.x, position.y, z});
    }
    // Reading the pose keeps it, and so lets a change above reach the
    // watches again.
    rigidBody.syncedPosition = transform.Position().XY();
    rigidBody.syncedStamp = transform.WorldStamp();
}

bool WorldSync::TurnedFromSynced(RigidBody2D& rigidBody, float degrees) {
    // The synced angle is the transform's own reading; it changes only when
    // the rotation is written. Within half a turn the remainder is the
    // difference itself, exactly.
    auto turnedFrom = [degrees](float synced) {
        const float difference = degrees - synced;
        const float turn = std::fabs(difference) <= 180.0f ? difference : std::remainder(difference, 360.0f);
        return std::fabs(turn) > 1e-4f;
    };
    if (!rigidBody.syncedAnglePending) return turnedFrom(rigidBody.syncedAngle);
    // A pending synced angle is the angle last written, read back: the same
    // within its spread, or snapped to a whole degree near one, modulo 360.
    // A turn from the angle written clearly beyond (or within) the
    // threshold, that spread allowed for, is as much a turn from the
    // reading, which then need not be worked out; nor need the reading of an
    // angle near a whole degree (a body at rest on its side), which is that
    // degree.
    const float fromWritten = std::fabs(degrees - rigidBody.syncedEuler.z);
    const bool maySnap = ReadingMaySnap(rigidBody.syncedEuler.z);
    if (fromWritten > (maySnap ? kClearTurn : 1e-4f + kReadingSpread) && fromWritten < 170.0f) return true;
    if (!maySnap && fromWritten < 1e-4f - kReadingSpread) return false;
    float whole = 0;
    if (PendingRotation::WholeReadingZ(rigidBody.syncedEuler, whole)) return turnedFrom(whole);
    return turnedFrom(rigidBody.SyncedAngle());
}

void WorldSync::PollSleep() {
    sleepChanges.clear();
    // Contact handlers may have removed bodies: their slots are empty.
    for (RigidBody2D* body : physics.bodies) {
        if (!body) continue;
        const bool sleeping = !body->body || !body->body->IsAwake();
        if (sleeping == body->wasSleeping) continue;
        body->wasSleeping = sleeping;
        sleepChanges.push_back(body->SelfRef<RigidBody2D>());
    }
    if (sleepChanges.empty()) return;
    // Handlers may change the list of bodies: they run after the scan.
    std::vector<Ref<RigidBody2D>> changed = sleepChanges;
    for (const Ref<RigidBody2D>& ref : changed)
        if (RigidBody2D* body = ref.Get()) body->sleepChanged.Invoke(body->wasSleeping);
}

}  // namespace engine
