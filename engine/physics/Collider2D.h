#pragma once
// Base of the 2D collider kinds (box, circle, polygon). A collider joins the
// physics world while it is active and enabled: on the nearest active rigid
// body among its object and the object's parents, or, without one, as a
// static collider on the body its scene's static colliders share. Its layer is its scene object's layer.
//
// Contacts are reported to the components of the collider's object and, when
// the attached body sits on another object, to that object's components as
// well (components that are enabled and not being destroyed): trigger hooks
// when either collider is a trigger, collision hooks otherwise. Disabling or
// destroying a collider reports the ends of its contacts at once.
//
// Shape settings, the transform and the parent may change at any time; the
// physics world takes them over before its next step or query.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TransformWatch.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

class b2Fixture;

namespace engine {

class Physics2D;
class RigidBody2D;
class Scene;

// One convex piece of a collider's shape in its object's local space: a
// counter-clockwise polygon of 3..8 points, or a circle.
struct ColliderPiece {
    bool isCircle = false;
    Vector2 center;
    float radius = 0;
    std::array<Vector2, 8> points{};
    int count = 0;
};

class Collider2D : public Component {
    TQ_REFLECT(Collider2D)
public:
    Vector2 Offset() const { return offset; }
    void SetOffset(Vector2 value);
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    float Friction() const { return friction; }
    void SetFriction(float value);
    float Bounciness() const { return bounciness; }
    void SetBounciness(float value);
    // Used for the body's mass only when the body computes its mass itself.
    float Density() const { return density; }
    void SetDensity(float value);

    int Layer() const;
    // The body this collider moves with, or none for a static collider.
    RigidBody2D* AttachedRigidBody() const;
    // True when the world point lies inside the shape as the physics world
    // has it (so after the transforms were last synced).
    bool OverlapPoint(Vector2 worldPoint) const;

    // The shape as convex pieces in the object's local space, offset applied.
    virtual void LocalPieces(std::vector<ColliderPiece>& out) const = 0;
    // The same pieces in world x–y; circles become polygons of `circleSides`.
    void WorldPolygons(std::vector<std::vector<Vector2>>& out, int circleSides = 16) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // Kinds call this when their shape settings change.
    void MarkShapeChanged();

private:
    friend class Physics2D;
    friend class ColliderFixtures;
    friend class ContactTracker;
    friend class WorldQueries;
    friend class WorldSync;

    // Kept by Physics2D, first, next to the component's own fields: the
    // contact pass reads these of every touching collider at every step.
    // The creation index.
    std::uint64_t order = 0;
    // Slot in Physics2D's list of colliders.
    std::size_t physicsIndex = 0;
    // Pairs of the last step that this collider is part of.
    std::uint32_t touchingCount = 0;
    Ref<RigidBody2D> attachedBody;

    Vector2 offset;
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;

    // Kept by Physics2D.
    Physics2D* physics = nullptr;
    std::vector<b2Fixture*> fixtures;
    // Without a rigid body: on the static body shared by its scene's
    // colliders, with fixtures placed at this pose.
    bool onSharedBody = false;
    const Scene* sharedScene = nullptr;
    Vector2 builtPosition;
    float builtAngle = 0;
    bool needsBuild = true;
    const SceneObject* builtParent = nullptr;
    std::uint64_t builtChainVersion = 0;
    Vector3 builtScale;
    std::uint64_t queryStamp = 0;
    // The object's WorldStamp when the world last took its pose.
    std::uint64_t syncedStamp = ~std::uint64_t{0};
    // Lists this in Physics2D's changes when the transform moves.
    TransformWatch watch{*this};
};

}  // namespace engine
