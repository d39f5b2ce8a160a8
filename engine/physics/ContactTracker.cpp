#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/object/ObjectInternals.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

namespace {

void CallTriggerHook(Component& component, ContactPhase phase, Collider2D& other) {
    if (phase == ContactPhase::Begin) ComponentAccess::TriggerEntered(component, other);
    else if (phase == ContactPhase::Stay) ComponentAccess::TriggerStaying(component, other);
    else ComponentAccess::TriggerExited(component, other);
}

void CallCollisionHook(Component& component, ContactPhase phase, const Collision2D& collision) {
    if (phase == ContactPhase::Begin) ComponentAccess::CollisionBegan(component, collision);
    else if (phase == ContactPhase::Stay) ComponentAccess::CollisionStaying(component, collision);
    else ComponentAccess::CollisionEnded(component, collision);
}

}  // namespace

// What b2Contact::GetWorldManifold reads.
struct ContactTracker::ContactRecord {
    b2Manifold manifold;
    b2Transform transformA;
    b2Transform transformB;
    float radiusA;
    float radiusB;
};

// Box2D tells of every touching contact it destroys, whoever asked for it.
class ContactTracker::ContactEnds : public b2ContactListener {
public:
    explicit ContactEnds(ContactTracker& tracker) : tracker(tracker) {}
    void EndContact(b2Contact*) override { tracker.BeforeWorldChange(); }

private:
    ContactTracker& tracker;
};

ContactTracker::ContactTracker(Physics2D& physics, b2World& world)
    : physics(physics), world(world), contactEnds(std::make_unique<ContactEnds>(*this)) {
    world.SetContactListener(contactEnds.get());
}

ContactTracker::~ContactTracker() { world.SetContactListener(nullptr); }

// ---- reading the step's contacts

void ContactTracker::CollectPairs() {
    GatherStepPairs();
    OrderStepPairs();
    MergeWithTouching();
}

void ContactTracker::GatherStepPairs() {
    stepPairs.clear();
    stepContacts.clear();
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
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
}

void ContactTracker::OrderStepPairs() {
    // The order depends only on the keys in Box2D's order, which stays the
    // same from step to step while the same contacts touch: then the last
    // step's order holds.
    bool sameKeys = stepKeys.size() == stepPairs.size();
    for (std::size_t i = 0; sameKeys && i < stepPairs.size(); ++i) sameKeys = stepKeys[i] == stepPairs[i].key;
    if (sameKeys) return;
    stepKeys.clear();
    for (const Pair& pair : stepPairs) stepKeys.push_back(pair.key);
    stepOrder.resize(stepPairs.size());
    // Creation indices fit in 32 bits in any real run: a key then packs into
    // one number, and the sort compares numbers, not keys reached through
    // the order.
    bool packs = true;
    packedKeys.clear();
    for (std::size_t i = 0; packs && i < stepKeys.size(); ++i) {
        packs = (stepKeys[i].a >> 32) == 0 && (stepKeys[i].b >> 32) == 0;
        packedKeys.emplace_back(stepKeys[i].a << 32 | stepKeys[i].b, static_cast<std::uint32_t>(i));
    }
    if (packs) {
        std::sort(packedKeys.begin(), packedKeys.end());
        for (std::size_t i = 0; i < packedKeys.size(); ++i) stepOrder[i] = packedKeys[i].second;
        return;
    }
    for (std::size_t i = 0; i < stepOrder.size(); ++i) stepOrder[i] = static_cast<std::uint32_t>(i);
    std::sort(stepOrder.begin(), stepOrder.end(), [&](std::uint32_t x, std::uint32_t y) {
        return stepKeys[x] != stepKeys[y] ? stepKeys[x] < stepKeys[y] : x < y;
    });
}

std::size_t ContactTracker::FoldPair(std::size_t first, Pair& pair) {
    const Pair& head = stepPairs[stepOrder[first]];
    pair.key = head.key;
    pair.a = head.a;
    pair.b = head.b;
    pair.trigger = head.trigger;
    pair.firstRecord = head.firstRecord;
    pair.recordCount = head.recordCount;
    pair.pointCount = head.pointCount;
    const std::size_t contactCount = stepOrder.size();
    std::size_t next = first + 1;
    if (next >= contactCount || stepPairs[stepOrder[next]].key != pair.key) return next;
    // A collider of several pieces touches with several contacts: one pair.
    // A pair of one contact keeps its points where they are; the points of
    // a pair of several are gathered after them.
    pair.firstRecord = static_cast<std::uint32_t>(stepContacts.size());
    pair.pointCount = 0;
    for (next = first; next < contactCount && stepPairs[stepOrder[next]].key == pair.key; ++next) {
        const Pair& part = stepPairs[stepOrder[next]];
        for (std::uint32_t k = part.firstRecord; k < part.firstRecord + part.recordCount; ++k) {
            const StepContact record = stepContacts[k];
            stepContacts.push_back(record);
        }
        pair.pointCount += part.pointCount;
        pair.trigger = pair.trigger || part.trigger;
    }
    pair.recordCount = static_cast<std::uint32_t>(stepContacts.size()) - pair.firstRecord;
    return next;
}

void ContactTracker::EndPair(const Pair& gone) {
    --gone.a->touchingCount;
    --gone.b->touchingCount;
    EventsOf(EventKind::End).push_back(MakeEvent(EventKind::End, gone, gone.trigger, gone.announcedA, gone.announcedB));
}

void ContactTracker::MergeWithTouching() {
    for (std::vector<ContactEvent>& list : events) list.clear();
    // Each pair, once made, is compared with the previous step's pairs
    // (swapped out below, and reused); both are in key order. The counts of
    // pairs per collider follow the pairs that begin and end.
    std::vector<Pair>& next = mergedPairs;
    next.clear();
    std::size_t o = 0;
    for (std::size_t i = 0; i < stepOrder.size();) {
        Pair& pair = next.emplace_back();
        i = FoldPair(i, pair);
        while (o < touching.size() && touching[o].key < pair.key) EndPair(touching[o++]);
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
        EventsOf(kind).push_back(MakeEvent(kind, pair, pair.trigger, !pair.announcedA, !pair.announcedB, next.size() - 1));
    }
    while (o < touching.size()) EndPair(touching[o++]);
    touching.swap(next);
    touchingContacts.swap(stepContacts);
}

ContactTracker::ContactEvent ContactTracker::MakeEvent(EventKind kind, const Pair& pair, bool trigger, bool toA,
                                                       bool toB, std::size_t index) const {
    return {kind,
            pair.key,
            static_cast<std::uint32_t>(pair.a->physicsIndex),
            static_cast<std::uint32_t>(pair.b->physicsIndex),
            trigger,
            toA,
            toB,
            index};
}

ContactTracker::Pair* ContactTracker::FindTouching(const PairKey& key) {
    auto it = std::lower_bound(touching.begin(), touching.end(), key,
                               [](const Pair& pair, const PairKey& k) { return pair.key < k; });
    return it != touching.end() && it->key == key ? &*it : nullptr;
}

// ---- a collider leaving between steps

std::vector<ContactTracker::ContactEvent> ContactTracker::TakePairsOf(Collider2D& collider) {
    std::vector<ContactEvent> ends;
    if (collider.touchingCount == 0) return ends;
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->a == &collider || it->b == &collider) {
            Collider2D* other = it->a == &collider ? it->b : it->a;
            if (other->touchingCount > 0) --other->touchingCount;
            // Slots, taken while both sides live: a hook may destroy either.
            ends.push_back(MakeEvent(EventKind::End, *it, it->trigger, it->announcedA, it->announcedB));
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
    collider.touchingCount = 0;
    return ends;
}

void ContactTracker::DeliverEnds(const std::vector<ContactEvent>& ends) {
    for (const ContactEvent& end : ends) {
        if (end.toA && physics.Live(end.a) && physics.Live(end.b))
            Deliver(EventKind::End, end.trigger, *physics.Live(end.a), *physics.Live(end.b), end.b, nullptr, true);
        if (end.toB && physics.Live(end.a) && physics.Live(end.b))
            Deliver(EventKind::End, end.trigger, *physics.Live(end.b), *physics.Live(end.a), end.a, nullptr, false);
    }
}

// ---- handing contacts out

void ContactTracker::DeliverEvents() {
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

void ContactTracker::KeepContactRecords() {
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

ContactTracker::Pair* ContactTracker::TouchingAt(const ContactEvent& event) {
    // Where the pair stood when the event was made, unless a handler has
    // since removed pairs before it.
    if (event.index < touching.size() && touching[event.index].key == event.key) return &touching[event.index];
    return FindTouching(event.key);
}

void ContactTracker::Dispatch(const ContactEvent& event) {
    Collider2D* a = physics.Live(event.a);
    Collider2D* b = physics.Live(event.b);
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

void ContactTracker::Deliver(EventKind kind, bool trigger, Collider2D& receiver, Collider2D& other,
                             std::size_t otherSlot, const Pair* pair, bool receiverIsA) {
    SceneObject& own = receiver.Object();
    RigidBody2D* body = receiver.attachedBody.Get();
    SceneObject* bodyObject = body && &body->Object() != &own ? &body->Object() : nullptr;
    // Most colliders' objects take no contact hooks (walls, props): nothing
    // to make for them. Enabled or not: a hook that runs before may enable it.
    const unsigned hook = trigger ? kHookTrigger : kHookCollision;
    if (!(own.ComponentHooks() & hook) && !(bodyObject && (bodyObject->ComponentHooks() & hook))) return;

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
    if (bodyObject && physics.Live(otherSlot)) DeliverTo(*bodyObject, kind, trigger, other, otherSlot, collision);
}

void ContactTracker::DeliverTo(SceneObject& object, EventKind kind, bool trigger, Collider2D& other,
                               std::size_t otherSlot, const Collision2D& collision) {
    const unsigned hook = trigger ? kHookTrigger : kHookCollision;
    if (!(object.ComponentHooks() & hook)) return;
    // By index: a hook may add components to the object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        if (!ComponentAccess::TakesContact(component, hook)) continue;
        if (!physics.Live(otherSlot)) return;
        if (trigger)
            CallTriggerHook(component, kind, other);
        else
            CallCollisionHook(component, kind, collision);
    }
}

void ContactTracker::FillContactPoints(std::uint64_t round, std::uint32_t firstRecord, std::uint32_t recordCount,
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
        for (int i = 0; i < count; ++i) out.push_back({FromB2(manifold.points[i]), normal, manifold.separations[i]});
    }
}

Vector2 ContactTracker::VelocityOf(const RigidBody2D* body) {
    // RigidBody2D::Velocity, without the call for every contact.
    if (!body) return {};
    return body->body ? FromB2(body->body->GetLinearVelocity()) : body->pendingVelocity;
}

}  // namespace engine
