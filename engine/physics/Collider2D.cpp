/*
 * Keeps a collider's settings and carries their changes to the physics world. Offset, trigger and
 * density changes only mark the collider for new fixtures, while friction and bounciness go
 * straight to the live ones. The body and point queries sync the collider first, so that they
 * answer with pending changes taken in. WorldPolygons needs no physics world: it works from the
 * local pieces and the transform.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <box2d/box2d.h>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics2D.h"

namespace engine {

void Collider2D::OnEnabled() { GetEngine().Service<Physics2D>().AddCollider(*this); }

void Collider2D::OnDisabled() {
    // A collider that is not in the world has nothing to be removed from.
    if (physics) physics->RemoveCollider(*this);
}

void Collider2D::MarkShapeChanged() {
    // Only a collider in the world is anything's source; joining it counts too.
    if (physics) GetEngine().NoteContentChanged();
    // The flag records that the fixtures are stale; joining through the watch reports the collider
    // even though its transform did not move.
    needsBuild = true;
    watch.Join();
}

void Collider2D::SetOffset(Vector2 value) {
    offset = value;
    MarkShapeChanged();
}

void Collider2D::SetTrigger(bool value) {
    isTrigger = value;
    MarkShapeChanged();
}

void Collider2D::SetFriction(float value) {
    friction = value;
    // No rebuild is needed; a collider without fixtures keeps the value in its field for the next
    // Build.
    for (b2Fixture* fixture : fixtures) fixture->SetFriction(value);
}

void Collider2D::SetBounciness(float value) {
    bounciness = value;
    for (b2Fixture* fixture : fixtures) fixture->SetRestitution(value);
}

void Collider2D::SetDensity(float value) {
    density = value;
    MarkShapeChanged();
}

int Collider2D::Layer() const { return Object().Layer(); }

RigidBody2D* Collider2D::AttachedRigidBody() const {
    if (!physics) return nullptr;
    // Syncing may change the attached body, so it comes before the reference is read.
    physics->SyncCollider(const_cast<Collider2D&>(*this));
    return attachedBody.Get();
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    if (!physics) return false;
    physics->SyncCollider(const_cast<Collider2D&>(*this));
    for (const b2Fixture* fixture : fixtures)
        if (fixture->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

void Collider2D::WorldPolygons(std::vector<std::vector<Vector2>>& out, int circleSides) const {
    std::vector<ColliderPiece> pieces;
    LocalPieces(pieces);
    const Transform& transform = GetTransform();
    auto toWorld = [&](Vector2 local) { return transform.TransformPoint({local.x, local.y, 0}).XY(); };
    Vector3 scale = transform.LossyScale();
    for (const ColliderPiece& piece : pieces) {
        std::vector<Vector2>& polygon = out.emplace_back();
        if (piece.isCircle) {
            // Scaled as the physics scales circles: by the larger axis.
            float radius = piece.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            Vector2 center = toWorld(piece.center);
            // Fewer than three sides enclose nothing. With 4 sides the corners lie at 0, 90, 180
            // and 270 degrees, in world axes.
            int sides = std::max(circleSides, 3);
            for (int i = 0; i < sides; ++i) {
                float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
                polygon.push_back(center + Vector2{std::cos(angle), std::sin(angle)} * radius);
            }
        } else {
            for (int i = 0; i < piece.count; ++i) polygon.push_back(toWorld(piece.points[i]));
        }
    }
}

TQ_REGISTER_COMPONENT(Collider2D, engine::Component) {
    type.Field("offset", &Collider2D::offset);
    type.Field("isTrigger", &Collider2D::isTrigger);
    type.Field("friction", &Collider2D::friction);
    type.Field("bounciness", &Collider2D::bounciness);
    type.Field("density", &Collider2D::density);
}

}  // namespace engine
