#pragma once
// Conversions between the engine's 2D types and Box2D's, for the physics
// service's own files only: nothing outside engine/physics sees Box2D.
#include <cstdint>

#include <box2d/box2d.h>

#include "engine/base/Vector2.h"

namespace engine {

class Collider2D;

inline constexpr float kDegToRad = b2_pi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / b2_pi;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// The collider a fixture was made for; none for a fixture that is leaving
// the world (its collider has gone, the fixture waits to be destroyed).
inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

}  // namespace engine
