#pragma once
// The contact half of the physics service: after each step it reads Box2D's
// touching contacts, folds them into pairs of colliders, compares them with
// the previous step's pairs and hands out the ends, begins and stays.
//
// Trade-off: pairs are kept sorted by the colliders' creation indices, not
// in Box2D's contact order, so that delivery does not depend on how Box2D
// happens to list contacts (which changes with every body made or removed);
// the sort is skipped while the same contacts touch in the same order, as
// they do in a resting scene. Contact points are not worked out at the step:
// a hook that reads them works them out from the contact as the step left
// it; the first change to the world during delivery copies what they are
// made of, so that they read the same as if worked out at once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/ContactPoints2D.h"

class b2World;
class b2Contact;

namespace engine {

class Collider2D;
class Collision2D;
class Physics2D;
class RigidBody2D;
class SceneObject;

// In the order of delivery within a step.
enum class ContactPhase : unsigned char { End, Begin, Stay };

class ContactTracker {
public:
    using EventKind = ContactPhase;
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
    struct ContactEvent {
        EventKind kind;
        PairKey key;
        // The colliders' slots in the service's list of colliders.
        std::uint32_t a;
        std::uint32_t b;
        bool trigger;
        bool toA;
        bool toB;
        // The pair's index in `touching` (begin and stay events).
        std::size_t index = 0;
    };

    ContactTracker(Physics2D& physics, b2World& world);
    ~ContactTracker();
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    // The last step's contacts are no longer read as they are.
    void NewStep() { contactsAsStepped = false; }
    // Called before anything changes a body's pose or destroys a contact.
    void BeforeWorldChange() {
        if (contactsAsStepped) KeepContactRecords();
    }
    // Reads the step's touching contacts and makes the step's events.
    void CollectPairs();
    // Hands out the events made by CollectPairs: ends, then begins, then stays.
    void DeliverEvents();
    // Takes the collider out of every pair, for a collider leaving the
    // world: the ends to deliver once it has left (DeliverEnds).
    std::vector<ContactEvent> TakePairsOf(Collider2D& collider);
    void DeliverEnds(const std::vector<ContactEvent>& ends);

    // The points of a pair's records, normals from b towards a (or, flipped,
    // from a towards b).
    void FillContactPoints(std::uint64_t round, std::uint32_t firstRecord, std::uint32_t recordCount, bool flip,
                           std::vector<ContactPoint2D>& out) const;

private:
    struct StepContact {
        const b2Contact* contact;
        // Box2D's normal points from fixture A to fixture B; a pair's from b
        // to a: turned round when fixture A is the pair's a.
        bool turn;
    };
    struct ContactRecord;
    class ContactEnds;

    void GatherStepPairs();
    void OrderStepPairs();
    // Folds the step's pairs of the same colliders, from `first` on, into
    // one pair of `next`; returns where the next pair starts.
    std::size_t FoldPair(std::size_t first, Pair& pair);
    void MergeWithTouching();
    void EndPair(const Pair& gone);
    void KeepContactRecords();
    void Dispatch(const ContactEvent& event);
    // `otherSlot` is the other's slot in the list of colliders: slots are
    // reused only at the next step, so it tells whether a hook destroyed the other.
    void Deliver(EventKind kind, bool trigger, Collider2D& receiver, Collider2D& other, std::size_t otherSlot,
                 const Pair* pair, bool receiverIsA);
    void DeliverTo(SceneObject& object, EventKind kind, bool trigger, Collider2D& other, std::size_t otherSlot,
                   const Collision2D& collision);
    static Vector2 VelocityOf(const RigidBody2D* body);
    ContactEvent MakeEvent(EventKind kind, const Pair& pair, bool trigger, bool toA, bool toB,
                           std::size_t index = 0) const;
    Pair* FindTouching(const PairKey& key);
    Pair* TouchingAt(const ContactEvent& event);
    std::vector<ContactEvent>& EventsOf(EventKind kind) { return events[static_cast<std::size_t>(kind)]; }

    Physics2D& physics;
    b2World& world;
    std::unique_ptr<ContactEnds> contactEnds;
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
};

}  // namespace engine
