/*
 * Owns the Box2D world and the lists of bodies and colliders, and passes the detailed work to four
 * parts: contacts, fixtures, transform sync and queries. Joining and leaving only change the lists
 * and the world; a leaving body or collider empties its slot, so the slot numbers held by others
 * stay valid until the next step closes the gaps. A step syncs transforms into the world, advances
 * it, writes poses back and then delivers contact events. Queries go straight to the world, after
 * a sync if that is switched on.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/object/EngineContext.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderFixtures.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/WorldQueries.h"
#include "engine/physics/WorldSync.h"

namespace engine {

// Members are built in the order the class declares them, so the world exists before the parts
// that take a reference to it, and is destroyed after them.
Physics2D::Physics2D(EngineContext& engine)
    : EngineService(engine),
      world(std::make_unique<b2World>(ToB2(engine.GetProject().gravity))),
      contacts(std::make_unique<ContactTracker>(*this, *world)),
      fixtures(std::make_unique<ColliderFixtures>(*this, *world)),
      sync(std::make_unique<WorldSync>(*this)),
      queries(std::make_unique<WorldQueries>(*world)) {
    world->SetAutoClearForces(true);
    // The handler added next runs only on later scene changes, so the scene already active is read
    // here.
    ReadSceneGravity(engine.ActiveScene());
    sceneChangedId = engine.activeSceneChanged.Add([this](const std::string&, Scene& scene) { ReadSceneGravity(scene); });
}

Physics2D::~Physics2D() {
    // The handler captures this, so it must not outlive the service.
    engine.activeSceneChanged.Remove(sceneChangedId);
    // Components that still point here belong to scenes torn down without
    // lifecycle calls; the world frees their bodies.
}

Vector2 Physics2D::Gravity() const { return FromB2(world->GetGravity()); }

void Physics2D::SetGravity(Vector2 value) { world->SetGravity(ToB2(value)); }

// Runs at start and on each change of the active scene, so it replaces a value given to SetGravity
// earlier. A scene without the setting silently gets the project's gravity; a malformed one such
// as [5] gets it too, with an error logged.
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
    TQ_ASSERT(!world->IsLocked(), "a body added inside a step");
    Transform& transform = rigidBody.GetTransform();
    Vector3 position = transform.Position();
    float angle = transform.RotationZ();

    b2BodyDef def;
    // A type other than Static or Kinematic ends up dynamic.
    def.type = rigidBody.bodyType == BodyType2D::Static      ? b2_staticBody
               : rigidBody.bodyType == BodyType2D::Kinematic ? b2_kinematicBody
                                                             : b2_dynamicBody;
    def.position = {position.x, position.y};
    def.angle = angle * kDegToRad;
    // RemoveBody stores the velocities in these same fields, so a body that leaves and joins again
    // moves on as before. Angles are in degrees on the component and in radians in Box2D: 90
    // becomes about 1.571.
    def.linearVelocity = ToB2(rigidBody.pendingVelocity);
    def.angularVelocity = rigidBody.pendingAngularVelocity * kDegToRad;
    def.linearDamping = rigidBody.linearDrag;
    def.angularDamping = rigidBody.angularDrag;
    def.gravityScale = rigidBody.gravityScale;
    def.fixedRotation = rigidBody.freezeRotation;
    def.enabled = rigidBody.simulated;
    // Never gives a body that starts awake and may not sleep; StartsAsleep gives one that may
    // sleep and begins so; other modes start awake and may sleep later.
    def.allowSleep = rigidBody.sleepMode != BodySleep::Never;
    def.awake = rigidBody.sleepMode != BodySleep::StartsAsleep;
    // Leads from the Box2D body back to its component, so the component must stay at this address
    // until RemoveBody destroys the body.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rigidBody);

    rigidBody.physics = this;
    rigidBody.body = world->CreateBody(&def);
    rigidBody.syncedPosition = position.XY();
    rigidBody.SetSyncedAngle(angle);
    rigidBody.wasSleeping = !rigidBody.body->IsAwake();
    rigidBody.ApplyMass();
    // Taken before the push, so it is the slot the body is about to fill: with three slots in the
    // list, index 3.
    rigidBody.physicsIndex = bodies.size();
    rigidBody.syncedStamp = transform.WorldStamp();
    bodies.push_back(&rigidBody);
    rigidBody.watch.Start(transform, sync->bodyChanges);

    // Colliders below may now belong to this body instead of another or none.
    for (Collider2D* collider : rigidBody.Object().FindComponentsInDescendants<Collider2D>())
        if (collider->physics == this) {
            collider->needsBuild = true;
            collider->watch.Join();
        }
}

void Physics2D::RemoveBody(RigidBody2D& rigidBody) {
    TQ_ASSERT(!world->IsLocked(), "a body removed inside a step");
    if (!rigidBody.body) return;
    // The colliders on a body are among its object's descendants; every one
    // still in the world, whatever its state, loses its fixtures before the
    // body (and with it Box2D's fixtures) goes.
    std::vector<const SceneObject*> below{&rigidBody.Object()};
    // The walk also goes below objects that have a body of their own; the attachedBody test is
    // what leaves that body's colliders alone.
    while (!below.empty()) {
        const SceneObject* object = below.back();
        below.pop_back();
        for (const auto& component : object->Components())
            if (auto* collider = dynamic_cast<Collider2D*>(component.get()))
                if (collider->physics == this && collider->attachedBody.Get() == &rigidBody) {
                    fixtures->Destroy(*collider);
                    collider->attachedBody.Reset();
                    // The collider itself stays in the service and has only lost its fixtures, so
                    // it is marked to get new ones.
                    collider->needsBuild = true;
                    collider->watch.Join();
                }
        for (const auto& child : object->Children()) below.push_back(child.get());
    }
    rigidBody.watch.Stop();
    // Must be read before DestroyBody, which frees the Box2D body.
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
    // Pushed together with the collider, so that one index serves both lists.
    colliderLives.push_back(collider.TypedRef(collider));
    collider.watch.Start(collider.GetTransform(), sync->colliderChanges);
}

void Physics2D::RemoveCollider(Collider2D& collider) {
    TQ_ASSERT(!world->IsLocked(), "a collider removed inside a step");
    // Leave the world first, so that handlers of the ends see it gone. The
    // fixtures go while the collider still counts its pairs: what touched
    // them wakes.
    fixtures->Destroy(collider);
    // The pairs are taken while the collider still holds its slot, but delivered after it is
    // emptied; the events name colliders by slot, and Live then finds this one through its handle.
    const std::vector<ContactTracker::ContactEvent> ends = contacts->TakePairsOf(collider);
    collider.physics = nullptr;
    collider.watch.Stop();
    colliders[collider.physicsIndex] = nullptr;
    listsHaveHoles = true;
    // The attached body stays known until then: its object hears the ends too.
    contacts->DeliverEnds(ends);
    // A handler of the ends may have added the collider again, which sets physics anew; its
    // attached body is then left as it is.
    if (!collider.physics) collider.attachedBody.Reset();
}

RigidBody2D* Physics2D::FindBodyFor(const Collider2D& collider) const {
    // The nearest body wins, starting with the collider's own object. One that is not running or
    // has no Box2D body is passed over, and the search goes on to the parent.
    for (const SceneObject* object = &collider.Object(); object; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* body = dynamic_cast<RigidBody2D*>(component.get()))
                if (body->IsRunning() && body->body) return body;
    return nullptr;
}

void Physics2D::CloseHoles() {
    if (!listsHaveHoles) return;
    std::erase(bodies, nullptr);
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->physicsIndex = i;
    // Closes both lists in step and keeps their order. With slots A, empty, C, empty, E: A stays
    // at 0, C moves from 2 to 1, E from 4 to 2, and both lists shrink to 3.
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

// ---- the parts' work

void Physics2D::SyncTransforms() {
    // Fixtures that left go before new ones are made: Box2D's broadphase
    // searches its buffer of new and moved fixtures for each one destroyed.
    fixtures->ReleaseLeaving();
    sync->SyncTransforms();
    // Those of static colliders made anew.
    fixtures->ReleaseLeaving();
}

void Physics2D::SyncBody(RigidBody2D& body) { sync->SyncBody(body); }

void Physics2D::SyncCollider(Collider2D& collider) { sync->SyncCollider(collider); }

void Physics2D::BuildFixtures(Collider2D& collider) { fixtures->Build(collider); }

void Physics2D::BeforeWorldChange() { contacts->BeforeWorldChange(); }

// ---- the step

void Physics2D::PhysicsStep(float fixedStep) {
    // Comes before the sync, so that changes made by the sync no longer cause copies of the
    // previous step's contacts.
    contacts->NewStep();
    // Renumbers slots, so it must not run while contact events that hold slot numbers are still
    // being delivered.
    CloseHoles();
    SyncTransforms();
    sync->ApplyMoveTargets(fixedStep);
    world->Step(fixedStep, velocityIterations, positionIterations);
    sync->RestoreMoveVelocities();
    // Poses go back before the events, so that hooks read transforms as this step left them.
    sync->WriteBackBodies();
    contacts->CollectPairs();
    contacts->DeliverEvents();
    sync->PollSleep();
}

// ---- queries

Collider2D* Physics2D::OverlapPoint(Vector2 point, unsigned layerMask) {
    // With autoSyncTransforms off, the query sees the world as of the last sync, and transforms
    // moved since then do not count.
    if (autoSyncTransforms) SyncTransforms();
    return queries->OverlapPoint(point, layerMask, queriesHitTriggers);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, unsigned layerMask) {
    if (autoSyncTransforms) SyncTransforms();
    return queries->OverlapPointAll(point, layerMask, queriesHitTriggers);
}

int Physics2D::OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results, unsigned layerMask) {
    // Written as a negation so that a NaN radius is refused along with negative ones; a radius of
    // zero passes.
    if (results.empty() || !(radius >= 0)) return 0;
    if (autoSyncTransforms) SyncTransforms();
    return queries->OverlapCircle(center, radius, results, layerMask, queriesHitTriggers);
}

std::vector<RayHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask) {
    if (autoSyncTransforms) SyncTransforms();
    return queries->RaycastAll(origin, direction, distance, layerMask, queriesHitTriggers);
}

}  // namespace engine
