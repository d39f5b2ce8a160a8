/*
 * Describes a circle as a single piece, and flags a rebuild when the radius is set.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace engine {

void CircleCollider2D::SetRadius(float value) {
    radius = value;
    MarkShapeChanged();
}

void CircleCollider2D::LocalPieces(std::vector<ColliderPiece>& out) const {
    ColliderPiece& piece = out.emplace_back();
    piece.isCircle = true;
    piece.center = Offset();
    // The physics builds no fixture for a radius below zero, so the sign is dropped.
    piece.radius = std::fabs(radius);
}

TQ_REGISTER_COMPONENT(CircleCollider2D, engine::Collider2D) {
    type.Field("radius", &CircleCollider2D::radius).Range(0, 10000);
}

}  // namespace engine
