#pragma once
// A circle of `radius` around the offset. Under a non-uniform scale the
// radius follows the larger of the x and y scales.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
    TQ_REFLECT(CircleCollider2D)
public:
    float Radius() const { return radius; }
    void SetRadius(float value);

    void LocalPieces(std::vector<ColliderPiece>& out) const override;

private:
    float radius = 0.5f;
};

}  // namespace engine
