#pragma once
// One conductive piece. It learns its neighbours from solid 2D contacts
// (triggers do not count) with other objects' conductors, and is powered when
// it is a source or its group holds one. Each frame it re-solves its group if
// a contact of a member changed, and reports a change of its powered state:
// the on or off clip at its position, then onOn or onOff. Nothing fires at
// start: a source starts powered and silent, any other piece unpowered.
//
// A conductor that is destroyed or switched off takes no part in groups
// (IsAvailable is false) and its group re-solves without it, so a chain
// whose only source goes turns off. Switched on again it starts from a group
// of its own that is re-solved with its neighbours at once.
//
// Contacts count per object: a contact that begins again with a conductor
// already listed adds nothing, and the first contact end removes it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"
#include "mechanisms/ConductorGroup.h"
#include "mechanisms/IConnectivityNode.h"

namespace engine {
class SceneObject;
}

class ElectricConductor : public engine::Component, public ConductorGroup::Member {
    TQ_REFLECT(ElectricConductor)
    // First, beside the component's own state: what a resolution reads for
    // every neighbour entry stays on few cache lines.
    std::vector<ConnectivityNodeRef> neigbors;
    std::shared_ptr<ConductorGroup> group;

public:
    bool isSource = false;

    const std::shared_ptr<ConductorGroup>& Group() const { return group; }
    void Group(std::shared_ptr<ConductorGroup> value) override { group = std::move(value); }
    // A source is powered whatever its group says.
    bool IsOn() const { return isSource || (group && group->IsOn()); }

    // Report a change: the clip once at the conductor's position, then the event.
    void OnOn();
    void OnOff();

    // Add or remove the conductor on `other` (on the object itself only) as
    // a neighbour, marking the group dirty when the list changes.
    void RegisterIfContainSource(engine::SceneObject& other);
    void UnregisterIfContainSource(engine::SceneObject& other);

    std::vector<ConnectivityNodeRef>& GetNeighbors() override { return neigbors; }
    bool IsAvailable() override;
    // 0 for a source, 1 for any other piece.
    std::uint32_t GetAndPropertyBits() override { return isSource ? 0u : 1u; }

    // This conductor as a node, good while the component lives.
    ConnectivityNodeRef Node() const { return self; }
    int NeighborCount() const { return static_cast<int>(neigbors.size()); }

    engine::DesignerEvent<> onOn;
    engine::DesignerEvent<> onOff;
    std::shared_ptr<engine::AudioClip> onClip;
    std::shared_ptr<engine::AudioClip> offClip;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnCollisionBegan(const engine::Collision2D& collision) override;
    void OnCollisionEnded(const engine::Collision2D& collision) override;

private:
    void StartOwnGroup(bool dirty);
    void Play(const std::shared_ptr<engine::AudioClip>& clip);

    ConnectivityNodeRef self;
    bool isOnPrev = false;
    bool wasDisabled = false;
};
