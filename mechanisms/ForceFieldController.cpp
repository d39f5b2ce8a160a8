/*
 * Reports which effectables enter and leave a circle, as InRange calls, while the field is in
 * control. Each frame OverlapCircle queries physics, maps the colliders to effectables through a
 * per-collider cache and compares the result with the look before. InControl passes control
 * between fields through the static CurrentControlling and empties the list of the field that
 * loses it. InRange handlers may call back into these methods, so the loops work on copied
 * entries.
 */
#include "mechanisms/ForceFieldController.h"

#include <algorithm>
#include <span>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"

void ForceFieldController::OnCreated() {
    const auto capacity = static_cast<std::size_t>(std::max<std::int32_t>(overlapCheckBufferSize, 0));
    overlapBuffer.assign(capacity, nullptr);
    inRangeInteractables.reserve(capacity);
    // An object may carry several effectables, so both lists can still grow past this capacity.
    prevInRangeSet.reserve(capacity);
    // Unchanged state, so no onGetControl; but the field becomes the one in
    // control and takes control from any other.
    if (inControl) InControl(true);
}

void ForceFieldController::OnFrame() {
    if (inControl) OverlapCircle();
}

void ForceFieldController::InControl(bool value) {
    // Both events run before the flag changes, so their listeners still read the old state.
    if (value && !inControl) onGetControl.Invoke();
    if (!value && inControl) onLoseControl.Invoke();
    inControl = value;
    engine::Ref<ForceFieldController> previous = CurrentControlling;
    if (value)
        CurrentControlling = SelfRef<ForceFieldController>();
    else
        SetAllNotInRange();
    // Emptying the previous field's range first makes its objects leave before its onLoseControl;
    // the nested InControl(false) then finds the list empty. If that field had already given
    // control up, neither call has any effect.
    if (value && previous && previous.Get() != this) {
        previous->SetAllNotInRange();
        previous->InControl(false);
    }
}

void ForceFieldController::OverlapCircle() {
    auto& physics = GetEngine().Service<engine::Physics2D>();
    const int count = physics.OverlapCircle(GetTransform().Position().XY(), radius,
                                            std::span<engine::Collider2D*>(overlapBuffer), interactLayers);

    // The last result becomes the set to compare with, and the list emptied by the look before is
    // refilled, so both keep their storage.
    std::swap(prevInRangeSet, inRangeInteractables);
    inRangeInteractables.clear();
    if (effectablesByCollider.size() >= sweepAt) DropGoneColliders();

    for (int i = 0; i < count; ++i) {
        engine::Collider2D& collider = *overlapBuffer[static_cast<std::size_t>(i)];
        // The field never reaches its own object (its own remote switch).
        if (&collider.Object() == &Object()) continue;
        const std::vector<Entry>& effectables = EffectablesOf(collider);
        // By index and by copy: an InRange handler may add components to the
        // object, which renews the entry at the next look.
        for (std::size_t c = 0; c < effectables.size(); ++c) {
            const Entry entry = effectables[c];
            if (!entry.Alive() || entry.component->IsDestroyPending()) continue;
            // One write per collider of an object that has just entered.
            if (!Contains(prevInRangeSet, entry.effectable)) entry.effectable->InRange(true);
            // Listed once even when two colliders of its object are in the circle, so leaving
            // gives a single InRange(false).
            if (!Contains(inRangeInteractables, entry.effectable)) inRangeInteractables.push_back(entry);
        }
    }

    // With A and B in range before and B and C now, only A is told false here; C was told true
    // above.
    for (const Entry& entry : prevInRangeSet)
        if (entry.Alive() && !Contains(inRangeInteractables, entry.effectable)) entry.effectable->InRange(false);
    prevInRangeSet.clear();

    // A handler that handed control away during the look must not leave this
    // field with objects in range.
    if (!inControl) SetAllNotInRange();
}

const std::vector<ForceFieldController::Entry>& ForceFieldController::EffectablesOf(engine::Collider2D& collider) {
    // A collider seen for the first time gets an empty entry, whose unset handle fails IsCurrent,
    // so new and outdated entries are filled by the same code.
    ColliderEffectables& cached = effectablesByCollider[&collider];
    if (IsCurrent(cached, collider)) return cached.effectables;
    const auto& components = collider.Object().Components();
    cached.collider = collider.SelfRef<engine::Collider2D>();
    cached.componentCount = components.size();
    cached.lastComponent = components.empty() ? engine::Ref<engine::Component>() : components.back()->SelfRef();
    cached.effectables.clear();
    for (const auto& component : components) {
        if (component->IsDestroyPending()) continue;
        if (auto* effectable = dynamic_cast<IForceFieldEffectable*>(component.get()))
            cached.effectables.push_back({effectable, component->SelfRef()});
    }
    return cached.effectables;
}

bool ForceFieldController::IsCurrent(const ColliderEffectables& cached, const engine::Collider2D& collider) {
    if (cached.collider.Get() != &collider) return false;
    const auto& components = collider.Object().Components();
    // The count alone would miss one component lost and one gained, as from A, B to B, C; the last
    // component shows that change.
    if (components.size() != cached.componentCount) return false;
    return components.empty() || cached.lastComponent.Get() == components.back().get();
}

void ForceFieldController::DropGoneColliders() {
    std::erase_if(effectablesByCollider, [](const auto& item) { return !item.second.collider; });
    // Doubling keeps sweeps rare: 50 survivors set the next one at 100 entries, while 10 leave it
    // at the minimum of 64.
    sweepAt = std::max<std::size_t>(64, 2 * effectablesByCollider.size());
}

void ForceFieldController::SetAllNotInRange() {
    // By index: the handlers may run a hand-over that reaches this list.
    for (std::size_t i = 0; i < inRangeInteractables.size(); ++i) {
        // Copied because a handler may clear the list; the loop then ends at its next size test.
        const Entry entry = inRangeInteractables[i];
        if (entry.Alive()) entry.effectable->InRange(false);
    }
    inRangeInteractables.clear();
}

bool ForceFieldController::IsInRange(const IForceFieldEffectable& effectable) const {
    return Contains(inRangeInteractables, &effectable);
}

bool ForceFieldController::Contains(const std::vector<Entry>& set, const IForceFieldEffectable* effectable) {
    // A dead entry never matches, even if a new component took its address.
    return std::any_of(set.begin(), set.end(),
                       [&](const Entry& entry) { return entry.effectable == effectable && entry.Alive(); });
}

TQ_REGISTER_COMPONENT(ForceFieldController, engine::Component) {
    type.Field("radius", &ForceFieldController::radius);
    type.Field("overlapCheckBufferSize", &ForceFieldController::overlapCheckBufferSize);
    type.Field("interactLayers", &ForceFieldController::interactLayers);
    type.Field("onGetControl", &ForceFieldController::onGetControl);
    type.Field("onLoseControl", &ForceFieldController::onLoseControl);
    type.Field("inControl", &ForceFieldController::inControl);
    // The cast picks the setter from the two overloads. Calling it runs the events and the
    // hand-over, which a plain write to the inControl field skips.
    type.Operation("InControl", static_cast<void (ForceFieldController::*)(bool)>(&ForceFieldController::InControl));
    type.Operation("OverlapCircle", &ForceFieldController::OverlapCircle);
    type.Operation("SetAllNotInRange", &ForceFieldController::SetAllNotInRange);
    type.Property("InControl", static_cast<bool (ForceFieldController::*)() const>(&ForceFieldController::InControl));
}
