#pragma once
// The 2D physics service: one Box2D world for all loaded scenes, stepped at
// every fixed step, and the queries. Gravity is the active scene's setting
// "gravity": [x, y], or the project's when the scene has none.
//
// Box2D is driven from the outside only: bodies and fixtures are made and
// destroyed between steps, never inside the step or a query; contacts are
// read from the world after each step and compared with the previous step's
// (enter/begin, stay, exit/end per pair of colliders), then handed to the
// components; sleep, which Box2D reports to nobody, is polled after each step.
// Within one step the notifications come in this order: ends of pairs that
// stopped touching, then begins of new pairs, then stays; pairs in the order
// of the colliders' creation.
//
// Box2D makes contacts only where at least one side moves with a dynamic
// body: a static or kinematic collider never touches a static trigger.
//
// The work is shared among parts, each in a file of its own: ContactTracker
// (pairs, events, delivery), ColliderFixtures (fixtures and the static body
// each scene's static colliders share), WorldSync (transforms into the world
// and poses back) and WorldQueries; this file keeps the lists of bodies and
// colliders and the order of a step.
//
// Order of query results: ray casts by distance; at equal distances, and in
// the overlap queries, front-most first (the smaller world z of the
// collider's object; the camera looks towards +z), then older colliders first.
// Colliders in results are good until the end of the frame.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/object/EngineService.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RayHit2D.h"

class b2World;

namespace engine {

class Collider2D;
class ColliderFixtures;
class ContactTracker;
class RigidBody2D;
class Scene;
class WorldQueries;
class WorldSync;

inline constexpr unsigned kAllLayers = 0xFFFFFFFFu;

class Physics2D : public EngineService {
public:
    explicit Physics2D(EngineContext& engine);
    ~Physics2D() override;

    Vector2 Gravity() const;
    void SetGravity(Vector2 value);

    // Every collider hit by the ray from `origin` along `direction` within
    // `distance`, one hit per collider, colliders that contain the origin
    // included. A zero direction gives every collider that contains `origin`.
    std::vector<RayHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                         float distance = std::numeric_limits<float>::infinity(),
                                         unsigned layerMask = kAllLayers);
    // The colliders that overlap the circle, written to `results` (at most its
    // size); returns how many were written. Allocates nothing once warmed up.
    int OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results, unsigned layerMask = kAllLayers);
    // The front-most collider that contains the point, or none.
    Collider2D* OverlapPoint(Vector2 point, unsigned layerMask = kAllLayers);
    // Every collider that contains the point.
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, unsigned layerMask = kAllLayers);

    // Copies moved transforms and changed shapes into the world. Done before
    // every step and, while autoSyncTransforms is on, before every query.
    // Costs what moved or changed, not what rests.
    void SyncTransforms();

    void PhysicsStep(float fixedStep) override;

    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
    int velocityIterations = 8;
    int positionIterations = 3;

private:
    friend class Collider2D;
    friend class RigidBody2D;
    friend class ContactTracker;
    friend class ColliderFixtures;
    friend class WorldSync;

    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    RigidBody2D* FindBodyFor(const Collider2D& collider) const;
    // Removed bodies and colliders leave an empty slot, closed up before the
    // next step, so that removing one costs no search.
    void CloseHoles();
    void ReadSceneGravity(Scene& scene);

    // The parts' work, for the colliders and bodies that call in.
    void SyncBody(RigidBody2D& body);
    void SyncCollider(Collider2D& collider);
    void BuildFixtures(Collider2D& collider);
    // Called before anything changes a body's pose or destroys a contact.
    void BeforeWorldChange();

    // The collider in a slot of `colliders`, or none once it is destroyed.
    // One still in the world lives (it leaves before it is destroyed): only
    // a slot emptied since the step asks the handle.
    Collider2D* Live(std::size_t slot) const {
        Collider2D* inWorld = colliders[slot];
        return inWorld ? inWorld : colliderLives[slot].Get();
    }

    std::unique_ptr<b2World> world;
    std::unique_ptr<ContactTracker> contacts;
    std::unique_ptr<ColliderFixtures> fixtures;
    std::unique_ptr<WorldSync> sync;
    std::unique_ptr<WorldQueries> queries;
    std::vector<RigidBody2D*> bodies;
    std::vector<Collider2D*> colliders;
    // A handle per slot of `colliders`, kept while the slot is empty: contact
    // delivery checks by slot that a collider still lives, without making a
    // handle for every contact.
    std::vector<Ref<Collider2D>> colliderLives;
    bool listsHaveHoles = false;
    unsigned sceneChangedId = 0;
};

}  // namespace engine
