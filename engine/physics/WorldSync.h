#pragma once
// Keeps the Box2D world and the scene's transforms in step: before a step
// (or a query) it copies what code moved onto the world, after a step it
// writes the bodies' poses back and tells which bodies fell asleep or woke.
//
// Trade-off: a pass over every body and collider before each step would cost
// what rests; instead each body and collider watches its transform, and only
// what moved is listed and synced, in the order the pass would have taken
// (the order they joined the world), so that Box2D sees the same calls. The
// write-back pauses the watches of what it writes, as the world has those
// poses already.
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/object/TransformWatchList.h"

namespace engine {

class Collider2D;
class Physics2D;
class RigidBody2D;

class WorldSync {
public:
    explicit WorldSync(Physics2D& physics) : physics(physics) {}
    WorldSync(const WorldSync&) = delete;
    WorldSync& operator=(const WorldSync&) = delete;

    // Copies moved transforms and changed shapes into the world.
    void SyncTransforms();
    void SyncBody(RigidBody2D& body);
    void SyncCollider(Collider2D& collider);
    // Kinematic bodies given a move target reach it within the step: a
    // velocity for the step, the one before restored after it.
    void ApplyMoveTargets(float fixedStep);
    void RestoreMoveVelocities();
    void WriteBackBodies();
    // Raises sleepChanged on the bodies that fell asleep or woke in the step.
    void PollSleep();

    // Bodies and colliders whose transforms moved (or whose shape or body
    // changed) since the world last took them over; what is not listed
    // matches the world.
    TransformWatchList bodyChanges;
    TransformWatchList colliderChanges;

private:
    void WriteBackBody(RigidBody2D& rigidBody);
    // Whether the body's angle `degrees` turned from the angle last synced.
    static bool TurnedFromSynced(RigidBody2D& rigidBody, float degrees);

    Physics2D& physics;
    std::vector<RigidBody2D*> bodiesToSync;
    std::vector<Collider2D*> collidersToSync;
    std::vector<Ref<RigidBody2D>> sleepChanges;
    // Kinematic bodies given a move target this step, with their velocity before.
    std::vector<std::pair<RigidBody2D*, Vector2>> moved;
};

}  // namespace engine
