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

#include "engine/object/EngineService.h"
#include "engine/object/TransformWatchList.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RayHit2D.h"

class b2World;
class b2Contact;

namespace engine {

class Collider2D;
class RigidBody2D;
class Scene;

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
    friend class ContactPoints2D;

    struct PairKey {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        PairKey key;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool trigger = false;
        // Each side has had its begin; only such sides get the end.
        bool announcedA = false;
        bool announcedB = false;
        // Range in the step's contacts, and the points they make.
        std::uint32_t firstRecord = 0;
        std::uint32_t recordCount = 0;
        std::uint32_t pointCount = 0;
    };
    // Contact points are worked out only for a hook that reads them, from
    // Box2D's contact as the step left it: while the contacts are delivered,
    // the first change to the world (a body moved, a contact destroyed)
    // copies what the points are made of, so that they read the same as if
    // they had been worked out at once.
    struct StepContact {
        const b2Contact* contact;
        // Box2D's normal points from fixture A to fixture B; a pair's from b
        // to a: turned round when fixture A is the pair's a.
        bool turn;
    };
    struct ContactRecord;
    class ContactEnds;
    // In the order of delivery within a step.
    enum class EventKind { End, Begin, Stay };
    struct ContactEvent {
        EventKind kind;
        PairKey key;
        // The colliders' slots in `colliderLives`.
        std::uint32_t a;
        std::uint32_t b;
        bool trigger;
        bool toA;
        bool toB;
        // The pair's index in `touching` (begin and stay events).
        std::size_t index = 0;
    };
    struct Candidate {
        float z;
        std::uint64_t order;
        Collider2D* collider;
    };

    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void ApplyBodySettings(RigidBody2D& body);

    void SyncBody(RigidBody2D& body);
    void SyncCollider(Collider2D& collider);
    RigidBody2D* FindBodyFor(const Collider2D& collider) const;
    void BuildFixtures(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider);
    void WriteBackBodies();
    void PollSleep();
    void CollectPairs();
    void DispatchContacts();
    void Dispatch(const ContactEvent& event);
    // The points of a pair's records, normals from b towards a (or, flipped,
    // from a towards b).
    void FillContactPoints(std::uint64_t round, std::uint32_t firstRecord, std::uint32_t recordCount, bool flip,
                           std::vector<ContactPoint2D>& out) const;
    // Called before anything changes a body's pose or destroys a contact.
    void BeforeWorldChange() {
        if (contactsAsStepped) KeepContactRecords();
    }
    void KeepContactRecords();
    // `otherSlot` is the other's slot in `colliderLives`: slots are reused
    // only at the next step, so it tells whether a hook destroyed the other.
    void Deliver(EventKind kind, bool trigger, Collider2D& receiver, Collider2D& other, std::size_t otherSlot,
                 const Pair* pair, bool receiverIsA);
    void DeliverTo(SceneObject& object, EventKind kind, bool trigger, Collider2D& other, std::size_t otherSlot,
                   const Collision2D& collision);
    // Whether a component of the object has the hook (a ComponentHook bit).
    static bool TakesHook(const SceneObject& object, unsigned hook);
    static Vector2 VelocityOf(const RigidBody2D* body);
    ContactEvent MakeEvent(EventKind kind, const Pair& pair, bool trigger, bool toA, bool toB, std::size_t index = 0) const;
    // The collider in a slot of `colliders`, or none once it is destroyed.
    // One still in the world lives (it leaves before it is destroyed): only
    // a slot emptied since the step asks the handle.
    Collider2D* Live(std::size_t slot) const {
        Collider2D* inWorld = colliders[slot];
        return inWorld ? inWorld : colliderLives[slot].Get();
    }
    Pair* FindTouching(const PairKey& key);
    Pair* TouchingAt(const ContactEvent& event);
    bool Accepts(const Collider2D& collider, unsigned layerMask) const;
    void CollectPoint(Vector2 point, unsigned layerMask);
    void SortCandidates();
    void ReadSceneGravity(Scene& scene);

    std::unique_ptr<ContactEnds> contactEnds;
    std::unique_ptr<b2World> world;
    std::vector<RigidBody2D*> bodies;
    std::vector<Collider2D*> colliders;
    // A handle per slot of `colliders`, kept while the slot is empty: contact
    // delivery checks by slot that a collider still lives, without making a
    // handle for every contact.
    std::vector<Ref<Collider2D>> colliderLives;
    std::vector<Pair> touching;
    std::vector<Pair> stepPairs;
    // The keys of `stepPairs` in Box2D's order, and that order sorted by key.
    std::vector<PairKey> stepKeys;
    std::vector<std::uint32_t> stepOrder;
    // Packed keys with their places in Box2D's order, for sorting.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> packedKeys;
    std::vector<StepContact> touchingContacts;
    std::vector<StepContact> stepContacts;
    // Copies of `touchingContacts`, made once the world changed.
    std::vector<ContactRecord> touchingRecords;
    // The contacts are as the step left them (while they are delivered).
    bool contactsAsStepped = false;
    // Counts the deliveries of contacts: points are read only during their own.
    std::uint64_t contactRound = 0;
    std::vector<Pair> mergedPairs;
    // The step's events by kind, in the order of EventKind.
    std::array<std::vector<ContactEvent>, 3> events;
    std::vector<ContactEvent>& EventsOf(EventKind kind) { return events[static_cast<std::size_t>(kind)]; }
    std::vector<Candidate> candidates;
    std::vector<Ref<RigidBody2D>> sleepChanges;
    // Kinematic bodies given a move target this step, with their velocity before.
    std::vector<std::pair<RigidBody2D*, Vector2>> moved;
    std::uint64_t queryStamp = 0;
    unsigned sceneChangedId = 0;
    // Removed bodies and colliders leave an empty slot, closed up before the
    // next step, so that removing one costs no search.
    bool listsHaveHoles = false;
    void CloseHoles();
    // Bodies and colliders whose transforms moved (or whose shape or body
    // changed) since the world last took them over; what is not listed
    // matches the world.
    TransformWatchList bodyChanges;
    TransformWatchList colliderChanges;
    std::vector<RigidBody2D*> bodiesToSync;
    std::vector<Collider2D*> collidersToSync;
};

}  // namespace engine
