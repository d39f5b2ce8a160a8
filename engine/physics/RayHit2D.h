#pragma once
// One hit of a ray cast. The pointers are good until the end of the frame.
#include "engine/base/Vector2.h"

namespace engine {

class Collider2D;
class RigidBody2D;

struct RayHit2D {
    Collider2D* collider = nullptr;
    RigidBody2D* rigidBody = nullptr;
    Vector2 point;
    // The surface normal at the point; against the ray for a collider that
    // contains the origin.
    Vector2 normal;
    // World units from the origin along the ray; 0 for colliders that contain the origin.
    float distance = 0;
};

}  // namespace engine
