#pragma once
// A simple polygon (convex or not, either winding) of `points` in the
// object's local space, moved by the offset. The physics takes it as convex
// pieces: the polygon itself when it is convex with at most 8 points,
// otherwise the triangles of an ear-clipping triangulation.
#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
    TQ_REFLECT(PolygonCollider2D)
public:
    const std::vector<Vector2>& Points() const { return points; }
    void SetPoints(std::vector<Vector2> value);

    void LocalPieces(std::vector<ColliderPiece>& out) const override;

private:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    mutable std::vector<ColliderPiece> pieces;
    mutable std::vector<Vector2> piecesFrom;
};

}  // namespace engine
