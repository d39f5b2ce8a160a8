#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/object/EngineContext.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

namespace {

constexpr float kDegToRad = b2_pi / 180.0f;
constexpr float kRadToDeg = 180.0f / b2_pi;
// A turn this far from the angle last written is a turn from its reading
// (which is within 1e-3 of it, modulo 360) by more than 1e-4.
constexpr float kClearTurn = 2e-3f;
// Away from whole degrees the reading lies within 4e-5 of the angle
// written (Transform::PendingRotationZ), and taking one from the other in
// floats adds at most 1.6e-5: a turn from the angle written by less than
// 1e-4 less this, or more than 1e-4 and this, is as much a turn from the
// reading.
constexpr float kReadingSpread = 6e-5f;
// Within 1e-3 of a whole degree the reading may snap to it
// (Quaternion::WrapDegrees); this is that and the reading's own spread.
bool ReadingMaySnap(float degrees) { return std::fabs(degrees - std::round(degrees)) < 1.1e-3f; }
// Ray casts of unbounded length stop here; levels are far smaller.
constexpr float kLongestRay = 1.0e5f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Sum of the transform versions from the collider's object up to, not
// including, the body's object: it changes whenever the collider moves,
// turns or scales relative to the body.
std::uint64_t ChainVersion(const SceneObject& colliderObject, const SceneObject* bodyObject) {
    if (!bodyObject) return 0;
    std::uint64_t sum = 0;
    for (const SceneObject* object = &colliderObject; object && object != bodyObject; object = object->Parent())
        sum += object->GetTransform().Version();
    return sum;
}

// Box2D asserts on polygons it cannot make a hull of, and welds points that
// lie within half a linear slop; keep only pieces it will take as they are.
bool MakeHull(std::span<const b2Vec2> input, std::array<b2Vec2, b2_maxPolygonVertices>& hull, int& hullCount) {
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
    std::array<b2Vec2, 2 * b2_maxPolygonVertices> chain{};
    int k = 0;
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (int i = 0; i < count; ++i) {
        while (k >= 2 && cross(chain[k - 2], chain[k - 1], unique[i]) <= 0) --k;
        chain[k++] = unique[i];
    }
    for (int i = count - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(chain[k - 2], chain[k - 1], unique[i]) <= 0) --k;
        chain[k++] = unique[i];
    }
    hullCount = k - 1;
    if (hullCount < 3) return false;
    float area = 0;
    for (int i = 0; i < hullCount; ++i) area += b2Cross(chain[i], chain[(i + 1) % hullCount]);
    if (area * 0.5f < b2_linearSlop * b2_linearSlop) return false;
    std::copy(chain.begin(), chain.begin() + hullCount, hull.begin());
    return true;
}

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

// What b2Contact::GetWorldManifold reads.
struct Physics2D::ContactRecord {
    b2Manifold manifold;
    b2Transform transformA;
    b2Transform transformB;
    float radiusA;
    float radiusB;
};

// Box2D tells of every touching contact it destroys, whoever asked for it.
class Physics2D::ContactEnds : public b2ContactListener {
public:
    explicit ContactEnds(Physics2D& physics) : physics(physics) {}
    void EndContact(b2Contact*) override { physics.BeforeWorldChange(); }

private:
    Physics2D& physics;
};

Physics2D::Physics2D(EngineContext& engine)
    : EngineService(engine),
      contactEnds(std::make_unique<ContactEnds>(*this)),
      world(std::make_unique<b2World>(ToB2(engine.GetProject().gravity))) {
    world->SetAutoClearForces(true);
    world->SetContactListener(contactEnds.get());
    candidates.reserve(64);
    ReadSceneGravity(engine.ActiveScene());
    sceneChangedId = engine.activeSceneChanged.Add([this](const std::string&, Scene& scene) { ReadSceneGravity(scene); });
}

Physics2D::~Physics2D() {
    engine.activeSceneChanged.Remove(sceneChangedId);
    world->SetContactListener(nullptr);
    // Components that still point here belong to scenes torn down without
    // lifecycle calls; the world frees their bodies.
}

Vector2 Physics2D::Gravity() const { return FromB2(world->GetGravity()); }

void Physics2D::SetGravity(Vector2 value) { world->SetGravity(ToB2(value)); }

void Physics2D::ReadSceneGravity(Scene& scene) {
    Vector2 gravity = engine.GetProject().gravity;
    if (scene.settings.is_object() && scene.settings.contains("gravity")) {
        const auto& value = scene.settings["gravity"];
        if (value.is_array() && value.size() == 2 && IsFileNumber(value[0]) && IsFileNumber(value[1]))
            gravity = {static_cast<float>(value[0].get<double>()), static_cast<float>(value[1].get<double>())};
        else
            Log::Error("Scene '" + scene.Name() +
                       "': settings 'gravity' must be [x, y] of numbers from -1000000 to 1000000; the project's gravity is used");
    }
    SetGravity(gravity);
}

// ---- bodies and colliders joining and leaving

void Physics2D::AddBody(RigidBody2D& rigidBody) {
    assert(!world->IsLocked());
    Transform& transform = rigidBody.GetTransform();
    Vector3 position = transform.Position();
    float angle = transform.RotationZ();

    b2BodyDef def;
    def.type = rigidBody.bodyType == BodyType2D::Static      ? b2_staticBody
               : rigidBody.bodyType == BodyType2D::Kinematic ? b2_kinematicBody
                                                             : b2_dynamicBody;
    def.position = {position.x, position.y};
    def.angle = angle * kDegToRad;
    def.linearVelocity = ToB2(rigidBody.pendingVelocity);
    def.angularVelocity = rigidBody.pendingAngularVelocity * kDegToRad;
    def.linearDamping = rigidBody.linearDrag;
    def.angularDamping = rigidBody.angularDrag;
    def.gravityScale = rigidBody.gravityScale;
    def.fixedRotation = rigidBody.freezeRotation;
    def.enabled = rigidBody.simulated;
    def.allowSleep = rigidBody.sleepMode != BodySleep::Never;
    def.awake = rigidBody.sleepMode != BodySleep::StartsAsleep;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rigidBody);

    rigidBody.physics = this;
    rigidBody.body = world->CreateBody(&def);
    rigidBody.syncedPosition = position.XY();
    rigidBody.SetSyncedAngle(angle);
    rigidBody.wasSleeping = !rigidBody.body->IsAwake();
    rigidBody.ApplyMass();
    rigidBody.physicsIndex = bodies.size();
    rigidBody.syncedStamp = transform.WorldStamp();
    bodies.push_back(&rigidBody);
    rigidBody.watch.Start(transform, bodyChanges);

    // Colliders below may now belong to this body instead of another or none.
    for (Collider2D* collider : rigidBody.Object().FindComponentsInDescendants<Collider2D>())
        if (collider->physics == this) {
            collider->needsBuild = true;
            collider->watch.Join();
        }
}

void Physics2D::RemoveBody(RigidBody2D& rigidBody) {
    assert(!world->IsLocked());
    if (!rigidBody.body) return;
    // The colliders on a body are among its object's descendants; every one
    // still in the world, whatever its state, loses its fixtures before the
    // body (and with it Box2D's fixtures) goes.
    std::vector<const SceneObject*> below{&rigidBody.Object()};
    while (!below.empty()) {
        const SceneObject* object = below.back();
        below.pop_back();
        for (const auto& component : object->Components())
            if (auto* collider = dynamic_cast<Collider2D*>(component.get()))
                if (collider->physics == this && collider->attachedBody.Get() == &rigidBody) {
                    DestroyFixtures(*collider);
                    collider->attachedBody.Reset();
                    collider->needsBuild = true;
                    collider->watch.Join();
                }
        for (const auto& child : object->Children()) below.push_back(child.get());
    }
    rigidBody.watch.Stop();
    rigidBody.pendingVelocity = FromB2(rigidBody.body->GetLinearVelocity());
    rigidBody.pendingAngularVelocity = rigidBody.body->GetAngularVelocity() * kRadToDeg;
    world->DestroyBody(rigidBody.body);
    rigidBody.body = nullptr;
    rigidBody.physics = nullptr;
    bodies[rigidBody.physicsIndex] = nullptr;
    listsHaveHoles = true;
}

void Physics2D::AddCollider(Collider2D& collider) {
    collider.physics = this;
    collider.needsBuild = true;
    collider.touchingCount = 0;
    collider.order = collider.CreationIndex();
    collider.physicsIndex = colliders.size();
    colliders.push_back(&collider);
    colliderLives.push_back(collider.TypedRef(collider));
    collider.watch.Start(collider.GetTransform(), colliderChanges);
}

void Physics2D::RemoveCollider(Collider2D& collider) {
    assert(!world->IsLocked());
    // Leave the world first, so that handlers of the ends see it gone.
    std::vector<Pair> ended;
    if (collider.touchingCount > 0) {
        for (auto it = touching.begin(); it != touching.end();) {
            if (it->a == &collider || it->b == &collider) {
                Collider2D* other = it->a == &collider ? it->b : it->a;
                if (other->touchingCount > 0) --other->touchingCount;
                ended.push_back(*it);
                it = touching.erase(it);
            } else {
                ++it;
            }
        }
        collider.touchingCount = 0;
    }
    DestroyFixtures(collider);
    if (collider.ownBody) {
        world->DestroyBody(collider.ownBody);
        collider.ownBody = nullptr;
    }
    collider.physics = nullptr;
    collider.watch.Stop();
    colliders[collider.physicsIndex] = nullptr;
    listsHaveHoles = true;

    // The attached body stays known until then: its object hears the ends too.
    // Slots, taken while both sides live: a hook may destroy either.
    std::vector<ContactEvent> ends;
    ends.reserve(ended.size());
    for (const Pair& pair : ended)
        ends.push_back(MakeEvent(EventKind::End, pair, pair.trigger, pair.announcedA, pair.announcedB));
    for (const ContactEvent& end : ends) {
        if (end.toA && Live(end.a) && Live(end.b))
            Deliver(EventKind::End, end.trigger, *Live(end.a), *Live(end.b), end.b, nullptr, true);
        if (end.toB && Live(end.a) && Live(end.b))
            Deliver(EventKind::End, end.trigger, *Live(end.b), *Live(end.a), end.a, nullptr, false);
    }
    if (!collider.physics) collider.attachedBody.Reset();
}

RigidBody2D* Physics2D::FindBodyFor(const Collider2D& collider) const {
    for (const SceneObject* object = &collider.Object(); object; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* body = dynamic_cast<RigidBody2D*>(component.get()))
                if (body->IsRunning() && body->body) return body;
    return nullptr;
}

// ---- keeping the world in step with the scene

void Physics2D::CloseHoles() {
    if (!listsHaveHoles) return;
    std::erase(bodies, nullptr);
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->physicsIndex = i;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (!colliders[i]) continue;
        colliders[i]->physicsIndex = kept;
        if (kept != i) {
            colliders[kept] = colliders[i];
            colliderLives[kept] = std::move(colliderLives[i]);
        }
        ++kept;
    }
    colliders.resize(kept);
    colliderLives.resize(kept);
    listsHaveHoles = false;
}

void Physics2D::SyncTransforms() {
    assert(!world->IsLocked());
    if (bodyChanges.Empty() && colliderChanges.Empty()) return;
    // In the order of the lists of bodies and colliders (the order in which
    // they joined the world), as a pass over every one of them would, so
    // that Box2D sees the same calls in the same order.
    bodiesToSync.clear();
    for (TransformWatch* watch : bodyChanges.Listed())
        if (watch) bodiesToSync.push_back(static_cast<RigidBody2D*>(&watch->Owner()));
    collidersToSync.clear();
    for (TransformWatch* watch : colliderChanges.Listed())
        if (watch) collidersToSync.push_back(static_cast<Collider2D*>(&watch->Owner()));
    bodyChanges.Clear();
    colliderChanges.Clear();
    auto byIndex = [](const auto* x, const auto* y) { return x->physicsIndex < y->physicsIndex; };
    std::sort(bodiesToSync.begin(), bodiesToSync.end(), byIndex);
    std::sort(collidersToSync.begin(), collidersToSync.end(), byIndex);
    for (RigidBody2D* body : bodiesToSync) SyncBody(*body);
    for (Collider2D* collider : collidersToSync) SyncCollider(*collider);
}

void Physics2D::SyncBody(RigidBody2D& rigidBody) {
    b2Body* body = rigidBody.body;
    if (!body) return;
    const Transform& transform = rigidBody.GetTransform();
    const std::uint64_t stamp = transform.WorldStamp();
    if (stamp == rigidBody.syncedStamp) return;
    rigidBody.syncedStamp = stamp;
    Vector3 position = transform.Position();
    float angle = transform.RotationZ();
    if (position.x == rigidBody.syncedPosition.x && position.y == rigidBody.syncedPosition.y &&
        angle == rigidBody.SyncedAngle())
        return;
    BeforeWorldChange();
    body->SetTransform({position.x, position.y}, angle * kDegToRad);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    rigidBody.syncedPosition = position.XY();
    rigidBody.SetSyncedAngle(angle);
}

void Physics2D::SyncCollider(Collider2D& collider) {
    const SceneObject& object = collider.Object();
    if (object.Parent() != collider.builtParent) collider.needsBuild = true;
    if (!collider.needsBuild) {
        RigidBody2D* body = collider.attachedBody.Get();
        if (body && !body->body) collider.needsBuild = true;
        if (!body && !collider.ownBody) collider.needsBuild = true;
    }
    const std::uint64_t stamp = object.GetTransform().WorldStamp();
    if (!collider.needsBuild && stamp == collider.syncedStamp) return;
    collider.syncedStamp = stamp;
    if (!collider.needsBuild) {
        RigidBody2D* body = collider.attachedBody.Get();
        const Transform& transform = object.GetTransform();
        if (ChainVersion(object, body ? &body->Object() : nullptr) != collider.builtChainVersion ||
            transform.LossyScale() != collider.builtScale) {
            collider.needsBuild = true;
        } else if (collider.ownBody) {
            Vector3 position = transform.Position();
            float angle = transform.RotationZ();
            if (position.x != collider.ownBodyPosition.x || position.y != collider.ownBodyPosition.y ||
                angle != collider.ownBodyAngle) {
                BeforeWorldChange();
                collider.ownBody->SetTransform({position.x, position.y}, angle * kDegToRad);
                collider.ownBodyPosition = position.XY();
                collider.ownBodyAngle = angle;
            }
        }
    }
    if (collider.needsBuild) BuildFixtures(collider);
}

void Physics2D::BuildFixtures(Collider2D& collider) {
    DestroyFixtures(collider);
    const SceneObject& object = collider.Object();
    const Transform& transform = object.GetTransform();
    RigidBody2D* rigidBody = FindBodyFor(collider);
    b2Body* target = nullptr;
    if (rigidBody) {
        SyncBody(*rigidBody);
        if (collider.ownBody) {
            world->DestroyBody(collider.ownBody);
            collider.ownBody = nullptr;
        }
        collider.attachedBody = rigidBody->SelfRef<RigidBody2D>();
        target = rigidBody->body;
    } else {
        collider.attachedBody.Reset();
        Vector3 position = transform.Position();
        float angle = transform.RotationZ();
        if (!collider.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = {position.x, position.y};
            def.angle = angle * kDegToRad;
            collider.ownBody = world->CreateBody(&def);
        } else {
            BeforeWorldChange();
            collider.ownBody->SetTransform({position.x, position.y}, angle * kDegToRad);
        }
        collider.ownBodyPosition = position.XY();
        collider.ownBodyAngle = angle;
        target = collider.ownBody;
    }

    std::vector<ColliderPiece> pieces;
    collider.LocalPieces(pieces);
    const b2Transform& frame = target->GetTransform();
    Vector3 scale = transform.LossyScale();
    auto toBody = [&](Vector2 local) {
        Vector3 world = transform.TransformPoint({local.x, local.y, 0});
        return b2MulT(frame, b2Vec2(world.x, world.y));
    };
    for (const ColliderPiece& piece : pieces) {
        b2FixtureDef def;
        def.density = collider.density;
        def.friction = collider.friction;
        def.restitution = collider.bounciness;
        def.isSensor = collider.isTrigger;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (piece.isCircle) {
            float radius = piece.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            if (!(radius > 0.5f * b2_linearSlop) || !std::isfinite(radius)) continue;
            circle.m_p = toBody(piece.center);
            // Box2D asserts on coordinates that are not finite (scales multiplied down a deep tree).
            if (!circle.m_p.IsValid()) continue;
            circle.m_radius = radius;
            def.shape = &circle;
        } else {
            std::array<b2Vec2, b2_maxPolygonVertices> points{};
            bool finite = true;
            for (int i = 0; i < piece.count && i < b2_maxPolygonVertices; ++i) {
                points[i] = toBody(piece.points[i]);
                finite = finite && points[i].IsValid();
            }
            if (!finite) continue;
            std::array<b2Vec2, b2_maxPolygonVertices> hull{};
            int hullCount = 0;
            if (!MakeHull(std::span<const b2Vec2>(points.data(), std::min(piece.count, b2_maxPolygonVertices)), hull,
                          hullCount))
                continue;
            polygon.Set(hull.data(), hullCount);
            def.shape = &polygon;
        }
        collider.fixtures.push_back(target->CreateFixture(&def));
    }
    if (rigidBody) rigidBody->ApplyMass();

    collider.builtParent = object.Parent();
    collider.builtChainVersion = ChainVersion(object, rigidBody ? &rigidBody->Object() : nullptr);
    collider.builtScale = scale;
    collider.syncedStamp = transform.WorldStamp();
    collider.needsBuild = false;
}

void Physics2D::DestroyFixtures(Collider2D& collider) {
    if (collider.fixtures.empty()) return;
    b2Body* body = collider.fixtures.front()->GetBody();
    for (b2Fixture* fixture : collider.fixtures) body->DestroyFixture(fixture);
    collider.fixtures.clear();
    if (RigidBody2D* rigidBody = collider.attachedBody.Get()) rigidBody->ApplyMass();
}

// ---- the step

void Physics2D::PhysicsStep(float fixedStep) {
    // The last step's contacts are no longer read.
    contactsAsStepped = false;
    CloseHoles();
    SyncTransforms();

    moved.clear();
    for (RigidBody2D* body : bodies) {
        if (!body->hasMoveTarget || !body->body) continue;
        body->hasMoveTarget = false;
        if (body->body->GetType() == b2_staticBody || fixedStep <= 0) continue;
        moved.emplace_back(body, FromB2(body->body->GetLinearVelocity()));
        body->body->SetLinearVelocity(ToB2((body->moveTarget - FromB2(body->body->GetPosition())) / fixedStep));
        body->body->SetAwake(true);
    }

    world->Step(fixedStep, velocityIterations, positionIterations);

    for (auto& [body, velocity] : moved) body->body->SetLinearVelocity(ToB2(velocity));
    WriteBackBodies();
    CollectPairs();
    DispatchContacts();
    PollSleep();
}

void Physics2D::WriteBackBodies() {
    // What is written back here matches the world already; when nothing else
    // waits for a sync, the changes it lists need none.
    const bool inStep = bodyChanges.Empty() && colliderChanges.Empty();
    bool movedOthers = false;
    for (RigidBody2D* rigidBody : bodies) {
        b2Body* body = rigidBody->body;
        if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) continue;
        // Children of a moved body (a nested body, a collider of its own)
        // move with it and are synced as usual.
        const bool hasChildren = rigidBody->Object().ChildCount() > 0;
        if (hasChildren) movedOthers = true;
        // The body's own watches, and those of colliders on its object (which
        // move with it), need not hear of this write.
        bodyChanges.SetPaused(inStep && !hasChildren);
        colliderChanges.SetPaused(inStep && !hasChildren);
        Transform& transform = rigidBody->GetTransform();
        b2Vec2 position = body->GetPosition();
        float z = transform.Position().z;
        float degrees = body->GetAngle() * kRadToDeg;
        // The synced angle is the transform's own reading; it changes only
        // when the rotation is written. Turn and move are one change, the
        // turn using the Euler angles the last reading kept. Within half a
        // turn the remainder is the difference itself, exactly.
        auto turnedFrom = [degrees](float synced) {
            const float difference = degrees - synced;
            const float turn = std::fabs(difference) <= 180.0f ? difference : std::remainder(difference, 360.0f);
            return std::fabs(turn) > 1e-4f;
        };
        // A pending synced angle is the angle last written, read back: the
        // same within its spread, or snapped to a whole degree near one,
        // modulo 360. A turn from the angle written clearly beyond (or
        // within) the threshold, that spread allowed for, is as much a turn
        // from the reading, which then need not be worked out; nor need the
        // reading of an angle near a whole degree (a body at rest on its
        // side), which is that degree.
        bool turned;
        if (rigidBody->syncedAnglePending) {
            const float fromWritten = std::fabs(degrees - rigidBody->syncedEuler.z);
            const bool maySnap = ReadingMaySnap(rigidBody->syncedEuler.z);
            float whole = 0;
            if (fromWritten > (maySnap ? kClearTurn : 1e-4f + kReadingSpread) && fromWritten < 170.0f)
                turned = true;
            else if (!maySnap && fromWritten < 1e-4f - kReadingSpread)
                turned = false;
            else if (Transform::WholePendingRotationZ(rigidBody->syncedEuler, whole))
                turned = turnedFrom(whole);
            else
                turned = turnedFrom(rigidBody->SyncedAngle());
        } else {
            turned = turnedFrom(rigidBody->syncedAngle);
        }
        if (turned)
            transform.SetPositionAndRotationZ({position.x, position.y, z}, degrees);
        else
            transform.SetPosition({position.x, position.y, z});
        if (turned) {
            Vector3 pending;
            if (transform.PendingRotation(pending)) {
                rigidBody->syncedAnglePending = true;
                rigidBody->syncedEuler = pending;
            } else {
                rigidBody->SetSyncedAngle(transform.RotationZ());
            }
        }
        // Reading the pose keeps it, and so lets a change above reach the
        // watches again.
        rigidBody->syncedPosition = transform.Position().XY();
        rigidBody->syncedStamp = transform.WorldStamp();
    }
    bodyChanges.SetPaused(false);
    colliderChanges.SetPaused(false);
    if (inStep && !movedOthers) {
        bodyChanges.Clear();
        colliderChanges.Clear();
    }
}

void Physics2D::PollSleep() {
    sleepChanges.clear();
    // Contact handlers may have removed bodies: their slots are empty.
    for (RigidBody2D* body : bodies) {
        if (!body) continue;
        const bool sleeping = !body->body || !body->body->IsAwake();
        if (sleeping == body->wasSleeping) continue;
        body->wasSleeping = sleeping;
        sleepChanges.push_back(body->SelfRef<RigidBody2D>());
    }
    if (sleepChanges.empty()) return;
    // Handlers may change the list of bodies: they run after the scan.
    std::vector<Ref<RigidBody2D>> changed = sleepChanges;
    for (const Ref<RigidBody2D>& ref : changed)
        if (RigidBody2D* body = ref.Get()) body->sleepChanged.Invoke(body->wasSleeping);
}

// ---- contacts

void Physics2D::CollectPairs() {
    stepPairs.clear();
    stepContacts.clear();
    for (b2Contact* contact = world->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        const b2Fixture* fixtureA = contact->GetFixtureA();
        const b2Fixture* fixtureB = contact->GetFixtureB();
        Collider2D* first = ColliderOf(fixtureA);
        Collider2D* second = ColliderOf(fixtureB);
        if (first == second) continue;
        const bool swap = first->order > second->order;
        // Filled in place: a pair built aside and copied in stalls on the copy.
        Pair& pair = stepPairs.emplace_back();
        pair.a = swap ? second : first;
        pair.b = swap ? first : second;
        pair.key = {pair.a->order, pair.b->order};
        pair.trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
        pair.firstRecord = static_cast<std::uint32_t>(stepContacts.size());
        if (!pair.trigger) {
            stepContacts.push_back({contact, !swap});
            pair.recordCount = 1;
            pair.pointCount = static_cast<std::uint32_t>(contact->GetManifold()->pointCount);
        }
    }
    // A collider of several pieces touches with several contacts: one pair.
    // The order depends only on the keys in Box2D's order, which stays the
    // same from step to step while the same contacts touch: then the last
    // step's order holds.
    bool sameKeys = stepKeys.size() == stepPairs.size();
    for (std::size_t i = 0; sameKeys && i < stepPairs.size(); ++i) sameKeys = stepKeys[i] == stepPairs[i].key;
    if (!sameKeys) {
        stepKeys.clear();
        for (const Pair& pair : stepPairs) stepKeys.push_back(pair.key);
        stepOrder.resize(stepPairs.size());
        // Creation indices fit in 32 bits in any real run: a key then packs
        // into one number, and the sort compares numbers, not keys reached
        // through the order.
        bool packs = true;
        packedKeys.clear();
        for (std::size_t i = 0; packs && i < stepKeys.size(); ++i) {
            packs = (stepKeys[i].a >> 32) == 0 && (stepKeys[i].b >> 32) == 0;
            packedKeys.emplace_back(stepKeys[i].a << 32 | stepKeys[i].b, static_cast<std::uint32_t>(i));
        }
        if (packs) {
            std::sort(packedKeys.begin(), packedKeys.end());
            for (std::size_t i = 0; i < packedKeys.size(); ++i) stepOrder[i] = packedKeys[i].second;
        } else {
            for (std::size_t i = 0; i < stepOrder.size(); ++i) stepOrder[i] = static_cast<std::uint32_t>(i);
            std::sort(stepOrder.begin(), stepOrder.end(), [&](std::uint32_t x, std::uint32_t y) {
                return stepKeys[x] != stepKeys[y] ? stepKeys[x] < stepKeys[y] : x < y;
            });
        }
    }

    for (std::vector<ContactEvent>& list : events) list.clear();
    // The previous step's pairs, swapped out below, are reused. A pair of
    // one contact keeps its points where they are; the points of a pair of
    // several are gathered after them. Each pair, once made, is compared with
    // the previous step's pairs; both are in key order. The counts of pairs
    // per collider follow the pairs that begin and end.
    std::vector<Pair>& next = mergedPairs;
    next.clear();
    std::size_t o = 0;
    auto ends = [&](const Pair& gone) {
        --gone.a->touchingCount;
        --gone.b->touchingCount;
        EventsOf(EventKind::End).push_back(MakeEvent(EventKind::End, gone, gone.trigger, gone.announcedA, gone.announcedB));
    };
    const std::size_t contactCount = stepOrder.size();
    for (std::size_t i = 0; i < contactCount;) {
        const Pair& head = stepPairs[stepOrder[i]];
        Pair& pair = next.emplace_back();
        pair.key = head.key;
        pair.a = head.a;
        pair.b = head.b;
        pair.trigger = head.trigger;
        pair.firstRecord = head.firstRecord;
        pair.recordCount = head.recordCount;
        pair.pointCount = head.pointCount;
        std::size_t j = i + 1;
        if (j < contactCount && stepPairs[stepOrder[j]].key == pair.key) {
            pair.firstRecord = static_cast<std::uint32_t>(stepContacts.size());
            pair.pointCount = 0;
            for (j = i; j < contactCount && stepPairs[stepOrder[j]].key == pair.key; ++j) {
                const Pair& part = stepPairs[stepOrder[j]];
                for (std::uint32_t k = part.firstRecord; k < part.firstRecord + part.recordCount; ++k) {
                    const StepContact record = stepContacts[k];
                    stepContacts.push_back(record);
                }
                pair.pointCount += part.pointCount;
                pair.trigger = pair.trigger || part.trigger;
            }
            pair.recordCount = static_cast<std::uint32_t>(stepContacts.size()) - pair.firstRecord;
        }
        i = j;

        while (o < touching.size() && touching[o].key < pair.key) ends(touching[o++]);
        if (o < touching.size() && touching[o].key == pair.key) {
            pair.announcedA = touching[o].announcedA;
            pair.announcedB = touching[o].announcedB;
            // A pair that turned from trigger into collision (or back) ends and begins again.
            if (touching[o].trigger != pair.trigger) {
                EventsOf(EventKind::End)
                    .push_back(MakeEvent(EventKind::End, pair, touching[o].trigger, pair.announcedA, pair.announcedB));
                pair.announcedA = pair.announcedB = false;
            }
            ++o;
        } else {
            ++pair.a->touchingCount;
            ++pair.b->touchingCount;
        }
        const EventKind kind = !pair.announcedA || !pair.announcedB ? EventKind::Begin : EventKind::Stay;
        EventsOf(kind).push_back(
            MakeEvent(kind, pair, pair.trigger, !pair.announcedA, !pair.announcedB, next.size() - 1));
    }
    while (o < touching.size()) ends(touching[o++]);
    touching.swap(next);
    touchingContacts.swap(stepContacts);
}

Physics2D::ContactEvent Physics2D::MakeEvent(EventKind kind, const Pair& pair, bool trigger, bool toA, bool toB,
                                             std::size_t index) const {
    return {kind,
            pair.key,
            static_cast<std::uint32_t>(pair.a->physicsIndex),
            static_cast<std::uint32_t>(pair.b->physicsIndex),
            trigger,
            toA,
            toB,
            index};
}

Physics2D::Pair* Physics2D::FindTouching(const PairKey& key) {
    auto it = std::lower_bound(touching.begin(), touching.end(), key,
                               [](const Pair& pair, const PairKey& k) { return pair.key < k; });
    return it != touching.end() && it->key == key ? &*it : nullptr;
}

void Physics2D::DispatchContacts() {
    ++contactRound;
    contactsAsStepped = true;
    // Ends first, then begins, then stays; by pair within each.
    for (std::vector<ContactEvent>& list : events) {
        for (const ContactEvent& event : list) Dispatch(event);
        list.clear();
    }
    contactsAsStepped = false;
    ++contactRound;
}

void Physics2D::KeepContactRecords() {
    contactsAsStepped = false;
    touchingRecords.clear();
    for (const StepContact& step : touchingContacts) {
        const b2Fixture* fixtureA = step.contact->GetFixtureA();
        const b2Fixture* fixtureB = step.contact->GetFixtureB();
        touchingRecords.push_back({*step.contact->GetManifold(), fixtureA->GetBody()->GetTransform(),
                                   fixtureB->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                                   fixtureB->GetShape()->m_radius});
    }
}

Physics2D::Pair* Physics2D::TouchingAt(const ContactEvent& event) {
    // Where the pair stood when the event was made, unless a handler has
    // since removed pairs before it.
    if (event.index < touching.size() && touching[event.index].key == event.key) return &touching[event.index];
    return FindTouching(event.key);
}

void Physics2D::Dispatch(const ContactEvent& event) {
    Collider2D* a = Live(event.a);
    Collider2D* b = Live(event.b);
    if (!a || !b) return;
    if (event.kind == EventKind::End) {
        if (event.toA) Deliver(EventKind::End, event.trigger, *a, *b, event.b, nullptr, true);
        if (event.toB) Deliver(EventKind::End, event.trigger, *b, *a, event.a, nullptr, false);
        return;
    }
    // A handler may have ended the pair (a collider disabled) meanwhile;
    // each side is marked before its hook runs, so that it gets the end.
    for (int side = 0; side < 2; ++side) {
        Pair* pair = TouchingAt(event);
        if (!pair) return;
        const bool toA = side == 0;
        bool& announced = toA ? pair->announcedA : pair->announcedB;
        EventKind kind = event.kind;
        if (kind == EventKind::Begin && !(toA ? event.toA : event.toB)) kind = EventKind::Stay;
        if (kind == EventKind::Stay && !announced) continue;
        announced = true;
        // Deliver reads the pair before any hook runs, which may move it.
        if (toA)
            Deliver(kind, pair->trigger, *a, *b, event.b, pair, true);
        else
            Deliver(kind, pair->trigger, *b, *a, event.a, pair, false);
    }
}

void Physics2D::Deliver(EventKind kind, bool trigger, Collider2D& receiver, Collider2D& other, std::size_t otherSlot,
                        const Pair* pair, bool receiverIsA) {
    SceneObject& own = receiver.Object();
    RigidBody2D* body = receiver.attachedBody.Get();
    SceneObject* bodyObject = body && &body->Object() != &own ? &body->Object() : nullptr;
    // Most colliders' objects take no contact hooks (walls, props): nothing
    // to make for them.
    const unsigned hook = trigger ? kHookTrigger : kHookCollision;
    if (!TakesHook(own, hook) && !(bodyObject && TakesHook(*bodyObject, hook))) return;

    Collision2D collision;
    if (!trigger) {
        collision.collider = &other;
        collision.rigidBody = other.attachedBody.Get();
        collision.ownCollider = &receiver;
        collision.relativeVelocity = VelocityOf(collision.rigidBody) - VelocityOf(body);
        if (pair && pair->pointCount > 0)
            collision.contacts = {this, contactRound, pair->firstRecord, pair->recordCount, pair->pointCount, !receiverIsA};
    }
    DeliverTo(own, kind, trigger, other, otherSlot, collision);
    if (bodyObject && Live(otherSlot)) DeliverTo(*bodyObject, kind, trigger, other, otherSlot, collision);
}

void Physics2D::FillContactPoints(std::uint64_t round, std::uint32_t firstRecord, std::uint32_t recordCount,
                                  bool flip, std::vector<ContactPoint2D>& out) const {
    out.clear();
    // A Collision2D kept past its hook reads as no points.
    if (round != contactRound || std::size_t{firstRecord} + recordCount > touchingContacts.size()) return;
    for (std::uint32_t r = firstRecord; r < firstRecord + recordCount; ++r) {
        b2WorldManifold manifold;
        if (contactsAsStepped) {
            touchingContacts[r].contact->GetWorldManifold(&manifold);
        } else {
            const ContactRecord& record = touchingRecords[r];
            manifold.Initialize(&record.manifold, record.transformA, record.radiusA, record.transformB,
                                record.radiusB);
        }
        Vector2 normal = FromB2(manifold.normal);
        if (touchingContacts[r].turn) normal = -normal;
        if (flip) normal = -normal;
        const int count = contactsAsStepped ? touchingContacts[r].contact->GetManifold()->pointCount
                                            : touchingRecords[r].manifold.pointCount;
        for (int i = 0; i < count; ++i)
            out.push_back({FromB2(manifold.points[i]), normal, manifold.separations[i]});
    }
}

Vector2 Physics2D::VelocityOf(const RigidBody2D* body) {
    // RigidBody2D::Velocity, without the call for every contact.
    if (!body) return {};
    return body->body ? FromB2(body->body->GetLinearVelocity()) : body->pendingVelocity;
}

bool Physics2D::TakesHook(const SceneObject& object, unsigned hook) {
    // Enabled or not: a hook that runs before may enable it.
    return (object.ComponentHooks() & hook) != 0;
}

void Physics2D::DeliverTo(SceneObject& object, EventKind kind, bool trigger, Collider2D& other, std::size_t otherSlot,
                          const Collision2D& collision) {
    const unsigned hook = trigger ? kHookTrigger : kHookCollision;
    if (!TakesHook(object, hook)) return;
    // By index: a hook may add components to the object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        if (!(component->hooks & hook)) continue;
        if (!component->created || !component->enabled || component->destroyPending) continue;
        if (!Live(otherSlot)) return;
        if (trigger) {
            if (kind == EventKind::Begin) component->OnTriggerEntered(other);
            else if (kind == EventKind::Stay) component->OnTriggerStaying(other);
            else component->OnTriggerExited(other);
        } else {
            if (kind == EventKind::Begin) component->OnCollisionBegan(collision);
            else if (kind == EventKind::Stay) component->OnCollisionStaying(collision);
            else component->OnCollisionEnded(collision);
        }
    }
}

// ---- queries

bool Physics2D::Accepts(const Collider2D& collider, unsigned layerMask) const {
    if (!collider.IsRunning()) return false;
    if (!queriesHitTriggers && collider.IsTrigger()) return false;
    return (layerMask >> collider.Object().Layer()) & 1u;
}

void Physics2D::SortCandidates() {
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        return x.z != y.z ? x.z < y.z : x.order < y.order;
    });
}

void Physics2D::CollectPoint(Vector2 point, unsigned layerMask) {
    if (autoSyncTransforms) SyncTransforms();
    candidates.clear();
    ++queryStamp;
    b2Vec2 p = ToB2(point);
    b2Vec2 margin(b2_linearSlop, b2_linearSlop);
    QueryBox(*world, p - margin, p + margin, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (collider->queryStamp == queryStamp || !Accepts(*collider, layerMask)) return;
        if (!fixture->TestPoint(p)) return;
        collider->queryStamp = queryStamp;
        candidates.push_back({collider->Object().GetTransform().Position().z, collider->CreationIndex(), collider});
    });
    SortCandidates();
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, unsigned layerMask) {
    CollectPoint(point, layerMask);
    return candidates.empty() ? nullptr : candidates.front().collider;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, unsigned layerMask) {
    CollectPoint(point, layerMask);
    std::vector<Collider2D*> found;
    found.reserve(candidates.size());
    for (const Candidate& candidate : candidates) found.push_back(candidate.collider);
    return found;
}

int Physics2D::OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results, unsigned layerMask) {
    if (results.empty() || !(radius >= 0)) return 0;
    if (autoSyncTransforms) SyncTransforms();
    candidates.clear();
    ++queryStamp;
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    b2Vec2 extent(radius, radius);
    QueryBox(*world, circle.m_p - extent, circle.m_p + extent, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (collider->queryStamp == queryStamp || !Accepts(*collider, layerMask)) return;
        if (!b2TestOverlap(&circle, 0, fixture->GetShape(), 0, identity, fixture->GetBody()->GetTransform())) return;
        collider->queryStamp = queryStamp;
        candidates.push_back({collider->Object().GetTransform().Position().z, collider->CreationIndex(), collider});
    });
    SortCandidates();
    std::size_t count = std::min(results.size(), candidates.size());
    for (std::size_t i = 0; i < count; ++i) results[i] = candidates[i].collider;
    return static_cast<int>(count);
}

std::vector<RayHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask) {
    std::vector<RayHit2D> hits;
    float length = direction.Length();
    bool alongRay = length > 1e-6f && distance > 0;
    Vector2 unit = alongRay ? direction / length : Vector2{};

    CollectPoint(origin, layerMask);
    for (const Candidate& candidate : candidates)
        hits.push_back({candidate.collider, candidate.collider->attachedBody.Get(), origin, -unit, 0});
    if (alongRay) {
        float reach = std::min(distance, kLongestRay);
        auto visit = [&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
            Collider2D* collider = ColliderOf(fixture);
            if (!Accepts(*collider, layerMask)) return -1;
            float along = fraction * reach;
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
        if (b2DistanceSquared(from, to) > 0) world->RayCast(&visitor, from, to);
    }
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
