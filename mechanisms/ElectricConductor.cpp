#include "mechanisms/ElectricConductor.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collision2D.h"

void ElectricConductor::OnCreated() {
    neigbors.clear();
    // A node handle that expires with the component: solvers and other
    // conductors' lists hold it weakly.
    self = ConnectivityNodeRef(
        std::shared_ptr<IConnectivityNode>(SelfRef().Life().lock(), static_cast<IConnectivityNode*>(this)));
}

void ElectricConductor::OnFirstFrame() {
    // A contact that came before the first frame already made a (dirty) group.
    if (!group) StartOwnGroup(false);
    isOnPrev = IsOn();
}

void ElectricConductor::OnEnabled() {
    if (!wasDisabled) return;
    wasDisabled = false;
    // The old group went on without this piece; start again from its own
    // group and pull the neighbours in at the next frame.
    StartOwnGroup(true);
}

void ElectricConductor::OnDisabled() {
    wasDisabled = true;
    if (group) group->SetDirty();
}

bool ElectricConductor::IsAvailable() {
    // Read once per neighbour entry of a resolution, so only this component's
    // own state: a destroyed object's components stop running when the
    // destruction takes effect, at the end of the frame.
    return IsRunning() && !IsDestroyPending();
}

void ElectricConductor::StartOwnGroup(bool dirty) {
    group = std::make_shared<ConductorGroup>(std::vector<ConnectivityNodeRef>{self});
    if (dirty) group->SetDirty();
}

void ElectricConductor::OnFrame() {
    // Held for the call: resolving hands every member, this one too, a new group.
    if (std::shared_ptr<ConductorGroup> current = group) current->ResolveIfDirty();
    const bool on = IsOn();
    if (on != isOnPrev) {
        if (on)
            OnOn();
        else
            OnOff();
        isOnPrev = on;
    }
}

void ElectricConductor::OnOn() {
    Play(onClip);
    onOn.Invoke();
}

void ElectricConductor::OnOff() {
    Play(offClip);
    onOff.Invoke();
}

void ElectricConductor::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip) GetEngine().Service<engine::Audio>().PlayClipAtPoint(clip, GetTransform().Position());
}

void ElectricConductor::OnCollisionBegan(const engine::Collision2D& collision) {
    RegisterIfContainSource(collision.Object());
}

void ElectricConductor::OnCollisionEnded(const engine::Collision2D& collision) {
    UnregisterIfContainSource(collision.Object());
}

void ElectricConductor::RegisterIfContainSource(engine::SceneObject& other) {
    auto* conductor = other.FindComponent<ElectricConductor>();
    if (!conductor || conductor == this) return;
    const ConnectivityNodeRef node = conductor->Node();
    auto listed = std::find_if(neigbors.begin(), neigbors.end(), [&](const ConnectivityNodeRef& entry) {
        return entry.SameAs(node);
    });
    if (listed != neigbors.end()) return;
    neigbors.push_back(node);
    if (!group) StartOwnGroup(false);
    group->SetDirty();
}

void ElectricConductor::UnregisterIfContainSource(engine::SceneObject& other) {
    auto* conductor = other.FindComponent<ElectricConductor>();
    if (!conductor) return;
    const ConnectivityNodeRef node = conductor->Node();
    auto listed = std::find_if(neigbors.begin(), neigbors.end(), [&](const ConnectivityNodeRef& entry) {
        return entry.SameAs(node);
    });
    if (listed == neigbors.end()) return;
    neigbors.erase(listed);
    if (group) group->SetDirty();
}

TQ_REGISTER_COMPONENT(ElectricConductor, engine::Component) {
    type.Field("isSource", &ElectricConductor::isSource);
    type.Field("onOn", &ElectricConductor::onOn);
    type.Field("onOff", &ElectricConductor::onOff);
    type.Field("onClip", &ElectricConductor::onClip);
    type.Field("offClip", &ElectricConductor::offClip);
    type.Field("isOnPrev", &ElectricConductor::isOnPrev);
    type.Operation("OnOn", &ElectricConductor::OnOn);
    type.Operation("OnOff", &ElectricConductor::OnOff);
    type.Property("IsOn", &ElectricConductor::IsOn);
    type.Property("NeighborCount", &ElectricConductor::NeighborCount);
}
