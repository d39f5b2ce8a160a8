#pragma once
// What a collision hook receives, seen from the receiving side. The pointers
// are good for the duration of the hook; keep a Ref to hold on to any of them.
#include "engine/base/Vector2.h"
#include "engine/physics/ContactPoints2D.h"

namespace engine {

class Collider2D;
class RigidBody2D;
class SceneObject;

class Collision2D {
public:
    // The other side's collider, and the body it moves with (none if static).
    Collider2D* collider = nullptr;
    RigidBody2D* rigidBody = nullptr;
    // The receiving side's own collider.
    Collider2D* ownCollider = nullptr;
    // Empty when the collision ends. Worked out when first read.
    ContactPoints2D contacts;
    // The other side's velocity minus the receiving side's.
    Vector2 relativeVelocity;

    // The other side's object: its rigid body's object, or its collider's
    // object when it has no rigid body.
    SceneObject& Object() const;
};

}  // namespace engine
