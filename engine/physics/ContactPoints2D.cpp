/*
 * Fills the point list from the tracker on first read; an empty result is remembered as well.
 */
#include "engine/physics/ContactPoints2D.h"

#include "engine/physics/ContactTracker.h"

namespace engine {

const std::vector<ContactPoint2D>& ContactPoints2D::Points() const {
    if (!filled) {
        filled = true;
        if (tracker && count > 0) tracker->FillContactPoints(round, firstRecord, recordCount, flip, points);
    }
    return points;
}

}  // namespace engine
