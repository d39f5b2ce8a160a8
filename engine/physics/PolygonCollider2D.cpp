/*
 * Cuts a polygon's outline into convex pieces for the physics and keeps them for reuse. SetPoints
 * only stores the outline and marks the shape as changed; LocalPieces moves the points by the
 * offset, has Decompose cut them again when they differ from the ones last cut, and appends the
 * pieces to the caller's list.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn at a, 0 on one line. For
// (0, 0), (1, 0), (0, 1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs a, b, c counter-clockwise. The border counts as inside, so a corner that only touches an
// ear's edge still blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

ColliderPiece Triangle(Vector2 a, Vector2 b, Vector2 c) {
    ColliderPiece piece;
    piece.count = 3;
    piece.points[0] = a;
    piece.points[1] = b;
    piece.points[2] = c;
    return piece;
}

void Decompose(std::vector<Vector2> polygon, std::vector<ColliderPiece>& out) {
    // Drop repeated points, the closing one included.
    std::vector<Vector2> clean;
    // The limit is a squared distance: neighbours up to 1e-6 apart count as one point.
    for (Vector2 p : polygon)
        if (clean.empty() || (p - clean.back()).SqrLength() > 1e-12f) clean.push_back(p);
    while (clean.size() > 1 && (clean.front() - clean.back()).SqrLength() <= 1e-12f) clean.pop_back();
    if (clean.size() < 3) return;

    float area = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        Vector2 a = clean[i];
        Vector2 b = clean[(i + 1) % clean.size()];
        area += a.x * b.y - a.y * b.x;
    }
    // The sum is twice the signed area, negative for a clockwise outline. The steps below take a
    // positive Cross as a convex corner, so such an outline is turned round.
    if (area < 0) std::reverse(clean.begin(), clean.end());

    bool convex = true;
    for (std::size_t i = 0; i < clean.size() && convex; ++i)
        if (Cross(clean[i], clean[(i + 1) % clean.size()], clean[(i + 2) % clean.size()]) < 0) convex = false;
    if (convex && clean.size() <= 8) {
        ColliderPiece& piece = out.emplace_back();
        piece.count = static_cast<int>(clean.size());
        std::copy(clean.begin(), clean.end(), piece.points.begin());
        return;
    }

    // Indices into `clean` of the corners not yet cut off. Each ear takes one corner away, so n
    // corners give at most n - 2 triangles: 5 give 3.
    std::vector<std::size_t> ring(clean.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = i;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        std::size_t ear = n;
        for (std::size_t i = 0; i < n && ear == n; ++i) {
            Vector2 a = clean[ring[(i + n - 1) % n]];
            Vector2 b = clean[ring[i]];
            Vector2 c = clean[ring[(i + 1) % n]];
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                std::size_t k = ring[j];
                if (k == ring[(i + n - 1) % n] || k == ring[i] || k == ring[(i + 1) % n]) continue;
                if (InTriangle(clean[k], a, b, c)) empty = false;
            }
            if (empty) ear = i;
        }
        if (ear == n) {
            // Self-touching or degenerate outline: drop the flattest corner and go on.
            float flattest = INFINITY;
            for (std::size_t i = 0; i < n; ++i) {
                float bend = std::fabs(Cross(clean[ring[(i + n - 1) % n]], clean[ring[i]], clean[ring[(i + 1) % n]]));
                if (bend < flattest) {
                    flattest = bend;
                    ear = i;
                }
            }
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
            continue;
        }
        out.push_back(Triangle(clean[ring[(ear + n - 1) % n]], clean[ring[ear]], clean[ring[(ear + 1) % n]]));
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    // Three corners left on one line add no piece.
    if (Cross(clean[ring[0]], clean[ring[1]], clean[ring[2]]) > 0)
        out.push_back(Triangle(clean[ring[0]], clean[ring[1]], clean[ring[2]]));
}

}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vector2> value) {
    points = std::move(value);
    MarkShapeChanged();
}

void PolygonCollider2D::LocalPieces(std::vector<ColliderPiece>& out) const {
    std::vector<Vector2> moved = points;
    for (Vector2& p : moved) p += Offset();
    // The offset is already in `moved`, so changing it also causes a new cut. An outline without
    // pieces, such as two points, is cut again on each call.
    if (moved != piecesFrom || (pieces.empty() && !moved.empty())) {
        pieces.clear();
        Decompose(moved, pieces);
        piecesFrom = std::move(moved);
    }
    out.insert(out.end(), pieces.begin(), pieces.end());
}

TQ_REGISTER_COMPONENT(PolygonCollider2D, engine::Collider2D) {
    type.Field("points", &PolygonCollider2D::points);
}

}  // namespace engine
