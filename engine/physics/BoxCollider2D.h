#pragma once
// A rectangle of `size` centred on the offset, in the object's local space.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
    TQ_REFLECT(BoxCollider2D)
public:
    Vector2 Size() const { return size; }
    void SetSize(Vector2 value);

    void LocalPieces(std::vector<ColliderPiece>& out) const override;

private:
    Vector2 size{1, 1};
};

}  // namespace engine
