/*
 * Answers point, circle and ray queries on the Box2D world. Overlap queries ask the broadphase for
 * fixtures near a box, filter them by collider, run an exact shape test and sort what remains. A
 * ray cast starts with such a point query at its origin, then adds what the ray meets. The
 * candidate buffer and the stamp are shared by the queries, so one must finish with its candidates
 * before the next begins.
 */
#include "engine/physics/WorldQueries.h"

#include <algorithm>

#include "engine/object/SceneObject.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {

// Ray casts of unbounded length stop here; levels are far smaller.
constexpr float kLongestRay = 1.0e5f;

// Lets a lambda serve as Box2D's virtual callback. It holds a reference, so the lambda must
// outlive the visitor; the value the lambda returns steers the cast.
template <class Visit>
class RayVisitor : public b2RayCastCallback {
public:
    explicit RayVisitor(Visit& visit) : visit(visit) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        return visit(fixture, point, normal, fraction);
    }

private:
    Visit& visit;
};

template <class Visit>
class AabbVisitor : public b2QueryCallback {
public:
    explicit AabbVisitor(Visit& visit) : visit(visit) {}
    bool ReportFixture(b2Fixture* fixture) override {
        visit(fixture);
        // True asks Box2D to go on; the search never stops at a first match, since fixtures arrive
        // in no front-to-back order.
        return true;
    }

private:
    Visit& visit;
};

template <class Visit>
void QueryBox(b2World& world, b2Vec2 lower, b2Vec2 upper, Visit visit) {
    AabbVisitor<Visit> visitor(visit);
    b2AABB box;
    box.lowerBound = lower;
    box.upperBound = upper;
    world.QueryAABB(&visitor, box);
}

}  // namespace

WorldQueries::WorldQueries(b2World& world) : world(world) { candidates.reserve(64); }

// Bit n of the mask admits layer n: mask 8 (binary 1000) admits layer 3 and refuses layer 2. The
// shift needs a layer from 0 to 31.
bool WorldQueries::Accepts(const Collider2D& collider, unsigned layerMask, bool hitTriggers) {
    if (!collider.IsRunning()) return false;
    if (!hitTriggers && collider.IsTrigger()) return false;
    return (layerMask >> collider.Object().Layer()) & 1u;
}

// Does not check the stamp itself: callers compare it first, or a collider with several fixtures
// would be listed twice.
void WorldQueries::Take(Collider2D& collider) {
    collider.queryStamp = queryStamp;
    candidates.push_back({collider.Object().GetTransform().Position().z, collider.CreationIndex(), &collider});
}

// Smaller z comes first, and equal z goes by creation order: (z 0, order 7), (z -1, order 9), (z
// 0, order 3) become orders 9, 3, 7.
void WorldQueries::SortCandidates() {
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        return x.z != y.z ? x.z < y.z : x.order < y.order;
    });
}

void WorldQueries::CollectPoint(Vector2 point, unsigned layerMask, bool hitTriggers) {
    candidates.clear();
    // A new number makes the stamps of earlier queries stale at once, with no pass over the
    // colliders to reset them.
    ++queryStamp;
    b2Vec2 p = ToB2(point);
    // The margin merely widens the broadphase search; TestPoint below still decides on the point
    // itself.
    b2Vec2 margin(b2_linearSlop, b2_linearSlop);
    QueryBox(world, p - margin, p + margin, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        // A collider is stamped on a hit, not on a miss, so a piece that misses the point leaves
        // the collider's other pieces to be tried.
        if (!collider || collider->queryStamp == queryStamp || !Accepts(*collider, layerMask, hitTriggers)) return;
        if (fixture->TestPoint(p)) Take(*collider);
    });
    SortCandidates();
}

Collider2D* WorldQueries::OverlapPoint(Vector2 point, unsigned layerMask, bool hitTriggers) {
    CollectPoint(point, layerMask, hitTriggers);
    return candidates.empty() ? nullptr : candidates.front().collider;
}

std::vector<Collider2D*> WorldQueries::OverlapPointAll(Vector2 point, unsigned layerMask, bool hitTriggers) {
    CollectPoint(point, layerMask, hitTriggers);
    std::vector<Collider2D*> found;
    found.reserve(candidates.size());
    for (const Candidate& candidate : candidates) found.push_back(candidate.collider);
    return found;
}

int WorldQueries::OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results, unsigned layerMask,
                                bool hitTriggers) {
    candidates.clear();
    ++queryStamp;
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    // The circle is already in world coordinates, so it needs no transform of its own.
    b2Transform identity;
    identity.SetIdentity();
    b2Vec2 extent(radius, radius);
    QueryBox(world, circle.m_p - extent, circle.m_p + extent, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || collider->queryStamp == queryStamp || !Accepts(*collider, layerMask, hitTriggers)) return;
        if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, identity, fixture->GetBody()->GetTransform()))
            Take(*collider);
    });
    SortCandidates();
    // When the span is too small the front-most colliders are kept: 5 candidates and room for 3
    // write 3 and return 3. Entries past the count are left untouched.
    std::size_t count = std::min(results.size(), candidates.size());
    for (std::size_t i = 0; i < count; ++i) results[i] = candidates[i].collider;
    return static_cast<int>(count);
}

std::vector<RayHit2D> WorldQueries::RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask,
                                               bool hitTriggers) {
    std::vector<RayHit2D> hits;
    float length = direction.Length();
    // With no direction or no positive distance, the result is just the colliders that contain the
    // origin.
    bool alongRay = length > 1e-6f && distance > 0;
    Vector2 unit = alongRay ? direction / length : Vector2{};

    // Box2D reports no ray hit for a circle or polygon the ray starts inside, so those colliders
    // are gathered by a point query and entered at distance 0.
    CollectPoint(origin, layerMask, hitTriggers);
    for (const Candidate& candidate : candidates)
        hits.push_back({candidate.collider, candidate.collider->attachedBody.Get(), origin, -unit, 0});
    if (alongRay) {
        float reach = std::min(distance, kLongestRay);
        auto visit = [&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
            Collider2D* collider = ColliderOf(fixture);
            // -1 passes a fixture by; 1 goes on along the whole ray.
            if (!collider || !Accepts(*collider, layerMask, hitTriggers)) return -1;
            // Box2D gives a fraction of the segment cast, whose length is `reach`: 0.25 of 40 is
            // 10 units.
            float along = fraction * reach;
            // Pieces of one collider share a hit, and the nearest wins: reports at 6 and then 4
            // leave 4. A collider that contains the origin stays at 0, as no distance is below
            // that.
            for (RayHit2D& hit : hits)
                if (hit.collider == collider) {
                    if (along < hit.distance) hit = {collider, hit.rigidBody, FromB2(point), FromB2(normal), along};
                    return 1;
                }
            hits.push_back({collider, collider->attachedBody.Get(), FromB2(point), FromB2(normal), along});
            return 1;
        };
        RayVisitor<decltype(visit)> visitor(visit);
        b2Vec2 from = ToB2(origin);
        b2Vec2 to = ToB2(origin + unit * reach);
        // Box2D needs a ray of some length, and a short reach can round away far from the world's
        // origin: at x = 1,000,000 floats lie 0.0625 apart, so adding 0.01 changes nothing.
        if (b2DistanceSquared(from, to) > 0) world.RayCast(&visitor, from, to);
    }
    // Ties are common, as colliders containing the origin share distance 0; z and then age settle
    // them as in SortCandidates.
    std::sort(hits.begin(), hits.end(), [](const RayHit2D& x, const RayHit2D& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        float zx = x.collider->Object().GetTransform().Position().z;
        float zy = y.collider->Object().GetTransform().Position().z;
        if (zx != zy) return zx < zy;
        return x.collider->CreationIndex() < y.collider->CreationIndex();
    });
    return hits;
}

}  // namespace engine
