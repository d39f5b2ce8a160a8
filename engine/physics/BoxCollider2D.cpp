/*
 * Turns a size and offset into one four-cornered piece, and flags a rebuild when the size is set.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

void BoxCollider2D::SetSize(Vector2 value) {
    size = value;
    MarkShapeChanged();
}

void BoxCollider2D::LocalPieces(std::vector<ColliderPiece>& out) const {
    // One negative side would turn the corners clockwise. Size (-2, 4) gives half (1, 2), so they
    // still run counter-clockwise.
    Vector2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    Vector2 center = Offset();
    ColliderPiece& piece = out.emplace_back();
    piece.count = 4;
    piece.points[0] = center + Vector2{-half.x, -half.y};
    piece.points[1] = center + Vector2{half.x, -half.y};
    piece.points[2] = center + Vector2{half.x, half.y};
    piece.points[3] = center + Vector2{-half.x, half.y};
}

TQ_REGISTER_COMPONENT(BoxCollider2D, engine::Collider2D) {
    type.Field("size", &BoxCollider2D::size).Range(0, 10000);
}

}  // namespace engine
