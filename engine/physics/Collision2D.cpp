/*
 * Prefers the body's object; without a body, `collider` must be set.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

SceneObject& Collision2D::Object() const { return rigidBody ? rigidBody->Object() : collider->Object(); }

}  // namespace engine
