#pragma once
// The physics service's queries (Physics2D's public ones), answered from
// Box2D's broadphase and then ordered as the service promises: ray hits by
// distance, then front-most, then older colliders first.
//
// Trade-off: Box2D reports fixtures, several per collider and in no useful
// order; each query stamps the colliders it has taken, so that a collider
// counts once without a set, and keeps one buffer of candidates across
// queries, so that a warmed-up overlap query allocates nothing.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/physics/RayHit2D.h"

class b2World;

namespace engine {

class Collider2D;

class WorldQueries {
public:
    explicit WorldQueries(b2World& world);

    std::vector<RayHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask,
                                     bool hitTriggers);
    int OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results, unsigned layerMask,
                      bool hitTriggers);
    Collider2D* OverlapPoint(Vector2 point, unsigned layerMask, bool hitTriggers);
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, unsigned layerMask, bool hitTriggers);

private:
    struct Candidate {
        float z;
        std::uint64_t order;
        Collider2D* collider;
    };
    static bool Accepts(const Collider2D& collider, unsigned layerMask, bool hitTriggers);
    // Takes the collider as a candidate unless this query has it already.
    void Take(Collider2D& collider);
    void CollectPoint(Vector2 point, unsigned layerMask, bool hitTriggers);
    void SortCandidates();

    b2World& world;
    std::vector<Candidate> candidates;
    std::uint64_t queryStamp = 0;
};

}  // namespace engine
