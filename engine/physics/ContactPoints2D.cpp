/*
 * Fills the points on first read and returns the same vector afterwards.
 */
#include "engine/physics/ContactPoints2D.h"

#include "engine/physics/Physics2D.h"

namespace engine {

const std::vector<ContactPoint2D>& ContactPoints2D::Points() const {
    if (!filled) {
        // Set even when nothing is filled, so an empty answer is final too.
        filled = true;
        if (physics && count > 0) physics->FillContactPoints(round, firstRecord, recordCount, flip, points);
    }
    return points;
}

}  // namespace engine
