#pragma once
// The contact points of one collision, worked out from the step's contact
// data when first read: most hooks never look at them. Reads as a span of
// ContactPoint2D; good for the duration of the hook, as the Collision2D is.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Vector2.h"

namespace engine {

class ContactTracker;

struct ContactPoint2D {
    Vector2 point;
    // Points from the other collider towards the receiving one.
    Vector2 normal;
    // Negative while the shapes overlap.
    float separation = 0;
};

class ContactPoints2D {
public:
    ContactPoints2D() = default;

    const ContactPoint2D* begin() const { return Points().data(); }
    const ContactPoint2D* end() const { return Points().data() + Points().size(); }
    const ContactPoint2D* data() const { return Points().data(); }
    const ContactPoint2D& operator[](std::size_t i) const { return Points()[i]; }
    std::size_t size() const { return count == 0 ? 0 : Points().size(); }
    bool empty() const { return size() == 0; }

private:
    friend class ContactTracker;
    ContactPoints2D(const ContactTracker* tracker, std::uint64_t round, std::uint32_t firstRecord,
                    std::uint32_t recordCount, std::uint32_t count, bool flip)
        : tracker(tracker), round(round), firstRecord(firstRecord), recordCount(recordCount), count(count),
          flip(flip) {}
    const std::vector<ContactPoint2D>& Points() const;

    const ContactTracker* tracker = nullptr;
    // The delivery the collision belongs to, and its range in the step's
    // contacts.
    std::uint64_t round = 0;
    std::uint32_t firstRecord = 0;
    std::uint32_t recordCount = 0;
    std::uint32_t count = 0;
    // Seen from the pair's second collider: normals turned round.
    bool flip = false;
    mutable bool filled = false;
    mutable std::vector<ContactPoint2D> points;
};

}  // namespace engine
