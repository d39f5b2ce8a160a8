#pragma once
// A circle around its object inside which the player acts from a distance.
// One field is in control at a time; each frame it looks for the
// IForceFieldEffectable components on the colliders inside its circle and
// tells each whether it is in range. Taking control (a remote switch writes
// InControl) takes it from the field that had it.
//
// The look runs every frame without allocating: the collider buffer is made
// once, and the two in-range sets are small flat lists that are swapped and
// refilled. Flat lists also keep the order of the InRange writes that of the
// overlap results, so runs repeat exactly. Entries hold weak handles: an
// effectable destroyed while in range is simply dropped.
//
// Which components of a collider's object are effectable is found once per
// collider and kept: the entry is found again only when the object gained or
// lost components since, or the collider is gone (an address can be reused).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/object/DesignerEvent.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/Physics2D.h"
#include "interaction/IForceField.h"
#include "interaction/IForceFieldEffectable.h"

namespace engine {
class Collider2D;
}

class ForceFieldController : public engine::Component, public IForceField {
    TQ_REFLECT(ForceFieldController)
public:
    // The field that took control last. Not cleared when it gives control up,
    // so it may name a field no longer in control; reads as none once gone.
    static inline engine::Ref<ForceFieldController> CurrentControlling;

    bool InControl() const override { return inControl; }
    // True takes control: this field's onGetControl, it becomes
    // CurrentControlling, the previous field's objects leave range, then that
    // field's onLoseControl. False gives control up and empties the range.
    // A write that does not change the state invokes no event.
    void InControl(bool value) override;

    // One look: InRange true to effectables that came into the circle, false
    // to those that left it. At most overlapCheckBufferSize colliders count.
    void OverlapCircle();
    // InRange false to every effectable in range, then the range is empty.
    void SetAllNotInRange();

    // Effectables in range after the last look.
    std::size_t InRangeCount() const { return inRangeInteractables.size(); }
    bool IsInRange(const IForceFieldEffectable& effectable) const;

    // World units, around the object's (x, y).
    float radius = 2;
    // Read when the component is created.
    std::int32_t overlapCheckBufferSize = 20;
    engine::LayerMask interactLayers = engine::kAllLayers;
    engine::DesignerEvent<> onGetControl;
    engine::DesignerEvent<> onLoseControl;
    // The editor value says whether the field starts in control; at run time
    // write InControl instead.
    bool inControl = false;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    struct Entry {
        IForceFieldEffectable* effectable = nullptr;
        engine::Ref<engine::Component> component;
        bool Alive() const { return component.Get() != nullptr; }
    };
    static bool Contains(const std::vector<Entry>& set, const IForceFieldEffectable* effectable);

    struct ColliderEffectables {
        engine::Ref<engine::Collider2D> collider;
        // The object's component list when the entry was made: components are
        // only appended, so the same count and the same (living) last
        // component mean the same list.
        std::size_t componentCount = 0;
        engine::Ref<engine::Component> lastComponent;
        std::vector<Entry> effectables;
    };
    const std::vector<Entry>& EffectablesOf(engine::Collider2D& collider);
    static bool IsCurrent(const ColliderEffectables& cached, const engine::Collider2D& collider);
    void DropGoneColliders();

    std::vector<Entry> inRangeInteractables;
    std::vector<Entry> prevInRangeSet;
    // Written by each query and read only within it: the pointers are good
    // for that frame only.
    std::vector<engine::Collider2D*> overlapBuffer;
    std::unordered_map<const engine::Collider2D*, ColliderEffectables> effectablesByCollider;
    // The cache size at which entries of destroyed colliders are dropped.
    std::size_t sweepAt = 64;
};
