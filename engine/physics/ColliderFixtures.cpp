/*
 * Turns a collider's local pieces into Box2D fixtures and takes them out again. Build first
 * destroys what the collider had, picks the target body, then moves each piece through world space
 * into that body's frame, leaving out pieces Box2D would not accept. Destroy works at once on a
 * rigid body, but on a shared static body it only detaches the fixtures, unless the last collider
 * leaves. ReleaseLeaving then destroys the detached ones, outside a step.
 */
#include "engine/physics/ColliderFixtures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/base/Assert.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

namespace {

// Box2D asserts on polygons it cannot make a hull of, and welds points that
// lie within half a linear slop; keep only pieces it will take as they are.
bool MakeHull(std::span<const b2Vec2> input, std::array<b2Vec2, b2_maxPolygonVertices>& hull, int& hullCount) {
    // The first of several near points stays and later ones within a full linear slop are dropped,
    // which is stricter than Box2D's own half-slop weld.
    std::array<b2Vec2, b2_maxPolygonVertices> unique{};
    int count = 0;
    for (const b2Vec2& point : input) {
        bool near = false;
        for (int i = 0; i < count; ++i)
            if (b2DistanceSquared(point, unique[i]) < b2_linearSlop * b2_linearSlop) near = true;
        if (!near && count < b2_maxPolygonVertices) unique[count++] = point;
    }
    if (count < 3) return false;
    // Monotone chain over the few points.
    std::sort(unique.begin(), unique.begin() + count,
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Sorted by x, then y, the points give the lower edge from left to right and the upper edge
    // back. The unit square sorts to (0,0), (0,1), (1,0), (1,1); the lower pass drops (0,1) as a
    // right turn and keeps (0,0), (1,0), (1,1), and the upper pass adds (0,1) and (0,0). Collinear
    // points are dropped too, and the result runs counter-clockwise.
    std::array<b2Vec2, 2 * b2_maxPolygonVertices> chain{};
    int k = 0;
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (int i = 0; i < count; ++i) {
        while (k >= 2 && cross(chain[k - 2], chain[k - 1], unique[i]) <= 0) --k;
        chain[k++] = unique[i];
    }
    // The bound `lower` keeps the upper pass from popping points of the finished lower edge.
    for (int i = count - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(chain[k - 2], chain[k - 1], unique[i]) <= 0) --k;
        chain[k++] = unique[i];
    }
    // The chain ends on its starting point again: the unit square leaves k at 5, so 4 corners.
    hullCount = k - 1;
    if (hullCount < 3) return false;
    float area = 0;
    for (int i = 0; i < hullCount; ++i) area += b2Cross(chain[i], chain[(i + 1) % hullCount]);
    // The cross products sum to twice the area, hence the half; slivers below a slop squared are
    // refused.
    if (area * 0.5f < b2_linearSlop * b2_linearSlop) return false;
    std::copy(chain.begin(), chain.begin() + hullCount, hull.begin());
    return true;
}

// The fixture of one piece on a body, or none for a piece Box2D cannot take.
// `toBody` takes a point of the object's local space into the body's.
template <class ToBody>
b2Fixture* MakeFixture(const ColliderPiece& piece, float scale, b2FixtureDef def,
                       b2Body& target, ToBody toBody) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (piece.isCircle) {
        const float radius = piece.radius * scale;
        // Written as a negated comparison so that a NaN radius is refused too.
        if (!(radius > 0.5f * b2_linearSlop) || !std::isfinite(radius)) return nullptr;
        circle.m_p = toBody(piece.center);
        // Box2D asserts on coordinates that are not finite (scales multiplied down a deep tree).
        if (!circle.m_p.IsValid()) return nullptr;
        circle.m_radius = radius;
        def.shape = &circle;
    } else {
        std::array<b2Vec2, b2_maxPolygonVertices> points{};
        const int count = std::min(piece.count, b2_maxPolygonVertices);
        for (int i = 0; i < count; ++i) {
            points[i] = toBody(piece.points[i]);
            if (!points[i].IsValid()) return nullptr;
        }
        std::array<b2Vec2, b2_maxPolygonVertices> hull{};
        int hullCount = 0;
        if (!MakeHull(std::span<const b2Vec2>(points.data(), count), hull, hullCount)) return nullptr;
        polygon.Set(hull.data(), hullCount);
        def.shape = &polygon;
    }
    // Box2D clones the shape, so the local circle or polygon may go out of scope after this.
    return target.CreateFixture(&def);
}

}  // namespace

ColliderFixtures::ColliderFixtures(Physics2D& physics, b2World& world) : physics(physics), world(world) {}

std::uint64_t ColliderFixtures::ChainVersion(const SceneObject& colliderObject, const SceneObject* bodyObject) {
    if (!bodyObject) return 0;
    std::uint64_t sum = 0;
    // When the body sits on the collider's own object the loop adds nothing. With the body two
    // levels up and versions 3 and 5 below it, the sum is 8.
    for (const SceneObject* object = &colliderObject; object && object != bodyObject; object = object->Parent())
        sum += object->GetTransform().Version();
    return sum;
}

ColliderFixtures::SharedBody& ColliderFixtures::SharedBodyOf(const Scene* scene) {
    for (SharedBody& shared : sharedBodies)
        if (shared.scene == scene) return shared;
    // Adding an entry may move the others, so references and pointers into the list hold only
    // until it next grows or shrinks.
    SharedBody& shared = sharedBodies.emplace_back();
    shared.scene = scene;
    b2BodyDef def;
    def.type = b2_staticBody;
    shared.body = world.CreateBody(&def);
    return shared;
}

ColliderFixtures::SharedBody* ColliderFixtures::SharedBodyOf(const Collider2D& collider) {
    if (!collider.onSharedBody) return nullptr;
    for (SharedBody& shared : sharedBodies)
        if (shared.scene == collider.sharedScene) return &shared;
    return nullptr;
}

void ColliderFixtures::Build(Collider2D& collider) {
    Destroy(collider);
    const SceneObject& object = collider.Object();
    const Transform& transform = object.GetTransform();
    RigidBody2D* rigidBody = physics.FindBodyFor(collider);
    b2Body* target = nullptr;
    if (rigidBody) {
        // Comes before the body and its frame are read, as the pieces are placed relative to that
        // frame.
        physics.SyncBody(*rigidBody);
        collider.attachedBody = rigidBody->SelfRef<RigidBody2D>();
        target = rigidBody->body;
    } else {
        collider.attachedBody.Reset();
        const Scene* scene = object.GetScene();
        SharedBody& shared = SharedBodyOf(scene);
        // Counted even if no piece yields a fixture; Destroy takes the count back by onSharedBody,
        // not by the fixtures.
        ++shared.colliders;
        collider.onSharedBody = true;
        collider.sharedScene = scene;
        target = shared.body;
        const Vector3 position = transform.Position();
        collider.builtPosition = position.XY();
        collider.builtAngle = transform.RotationZ();
    }

    pieces.clear();
    collider.LocalPieces(pieces);
    const Vector3 scale = transform.LossyScale();
    const float circleScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    b2FixtureDef def;
    def.density = collider.density;
    def.friction = collider.friction;
    def.restitution = collider.bounciness;
    def.isSensor = collider.isTrigger;
    // ColliderOf reads this pointer back, so Destroy must run before the collider goes away.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    auto toWorld = [&](Vector2 local) {
        const Vector3 point = transform.TransformPoint({local.x, local.y, 0});
        return b2Vec2(point.x, point.y);
    };
    const b2Transform& frame = target->GetTransform();
    // The inverse of the body's frame: for an unrotated body at (10, 0), world point (12, 1)
    // becomes (2, 1).
    auto toBody = [&](Vector2 local) { return b2MulT(frame, toWorld(local)); };
    for (const ColliderPiece& piece : pieces) {
        // The shared body lies at the origin: world points are its own.
        b2Fixture* fixture = rigidBody ? MakeFixture(piece, circleScale, def, *target, toBody)
                                       : MakeFixture(piece, circleScale, def, *target, toWorld);
        if (fixture) collider.fixtures.push_back(fixture);
    }
    // Once, after the last fixture, so that the mass covers them all.
    if (rigidBody) rigidBody->ApplyMass();

    // From here on, a note of what the fixtures were built from, for telling later whether they
    // still fit.
    collider.builtParent = object.Parent();
    collider.builtChainVersion = ChainVersion(object, rigidBody ? &rigidBody->Object() : nullptr);
    collider.builtScale = scale;
    collider.syncedStamp = transform.WorldStamp();
    collider.needsBuild = false;
}

void ColliderFixtures::Destroy(Collider2D& collider) {
    if (SharedBody* shared = SharedBodyOf(collider)) {
        // Box2D wakes the bodies that touched a fixture when it destroys the
        // fixture's contacts: they wake now, as they would have then.
        if (collider.touchingCount > 0 && !collider.fixtures.empty()) {
            for (b2ContactEdge* edge = shared->body->GetContactList(); edge; edge = edge->next) {
                const b2Contact* contact = edge->contact;
                if (ColliderOf(contact->GetFixtureA()) != &collider && ColliderOf(contact->GetFixtureB()) != &collider)
                    continue;
                // Sensors and contacts without points push nobody, so they wake nobody.
                if (contact->GetManifold()->pointCount > 0 && !contact->GetFixtureA()->IsSensor() &&
                    !contact->GetFixtureB()->IsSensor())
                    edge->other->SetAwake(true);
            }
        }
        collider.onSharedBody = false;
        collider.sharedScene = nullptr;
        if (--shared->colliders == 0) {
            // The last one (a scene unloaded): the body goes with all its
            // fixtures in one pass.
            collider.fixtures.clear();
            // Also destroys fixtures that left earlier and were still waiting for ReleaseLeaving.
            world.DestroyBody(shared->body);
            *shared = sharedBodies.back();
            // The last entry has filled the gap, so the list keeps no order and `shared` must not
            // be used after this.
            sharedBodies.pop_back();
            return;
        }
        // A null pointer is the mark by which ReleaseLeaving tells leaving fixtures from those
        // that stay.
        for (b2Fixture* fixture : collider.fixtures) fixture->GetUserData().pointer = 0;
        shared->leaving = shared->leaving || !collider.fixtures.empty();
        anyLeaving = anyLeaving || shared->leaving;
        collider.fixtures.clear();
        return;
    }
    if (collider.fixtures.empty()) return;
    // Build puts a collider's fixtures on a single body, so the first one's body serves for them
    // all.
    b2Body* body = collider.fixtures.front()->GetBody();
    for (b2Fixture* fixture : collider.fixtures) body->DestroyFixture(fixture);
    collider.fixtures.clear();
    // The body has lost these fixtures' share of the mass; the reference may be empty by now.
    if (RigidBody2D* rigidBody = collider.attachedBody.Get()) rigidBody->ApplyMass();
}

void ColliderFixtures::ReleaseLeaving() {
    if (!anyLeaving) return;
    TQ_ASSERT(!world.IsLocked(), "fixtures released inside a step");
    anyLeaving = false;
    std::vector<b2Fixture*> gone;
    for (SharedBody& shared : sharedBodies) {
        if (!shared.leaving) continue;
        shared.leaving = false;
        gone.clear();
        // Collected first, since destroying a fixture during the walk would invalidate the link to
        // the next.
        for (b2Fixture* fixture = shared.body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            if (!ColliderOf(fixture)) gone.push_back(fixture);
        // In list order: each is found after the fixtures that stay before it.
        for (b2Fixture* fixture : gone) shared.body->DestroyFixture(fixture);
    }
}

}  // namespace engine
