/*
 * Moves a component between live and not live as it is switched on and off, creating it once on
 * the way. SetEnabled leads into Activate and Deactivate, which update `live` and `stepping` and
 * notify the engine before the hook runs. A separate table, filled at registration, records which
 * hooks a class overrides.
 */
#include "engine/object/Component.h"

#include <map>

#include "engine/object/EngineContext.h"
#include "engine/object/ObjectMemory.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

Component::Component() : life(MakeLifeToken()) {}

void* Component::operator new(std::size_t size) { return AllocateObject(size); }

void Component::operator delete(void* memory, std::size_t size) { ReleaseObject(memory, size); }

Component::~Component() = default;

Transform& Component::GetTransform() const { return Object().GetTransform(); }

EngineContext& Component::GetEngine() const { return Object().GetEngine(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (value) {
        if (owner && owner->ActiveInHierarchy()) Activate();
    } else {
        Deactivate();
    }
}

void Component::SetStepping(bool value) {
    if (stepping == value) return;
    stepping = value;
    if (owner) owner->GetEngine().NoteStepping(*this);
}

const TypeInfo* Component::Type() const { return TypeRegistry::Find(typeid(*this)); }

std::string Component::TypeName() const {
    const TypeInfo* type = Type();
    return type ? type->name : std::string(typeid(*this).name());
}

void Component::Activate() {
    if (destroyPending) return;
    if (!created) {
        created = true;
        OnCreated();
    }
    // OnCreated may have disabled or destroyed the component, or activated it through a nested
    // call, so the state is tested only now.
    if (enabled && !live && !destroyPending && owner->ActiveInHierarchy()) {
        live = true;
        // A component that has already started steps again at once; a new one waits for
        // SetStarted.
        SetStepping(started);
        owner->GetEngine().NoteContentChanged();
        OnEnabled();
        // OnEnabled may have switched the component off again, and then nothing is queued.
        if (live && !started && !queuedForFirstFrame) owner->GetEngine().QueueFirstFrame(*this);
    }
}

void Component::Deactivate() {
    if (!live) return;
    live = false;
    SetStepping(false);
    owner->GetEngine().NoteContentChanged();
    OnDisabled();
}

}  // namespace engine

namespace engine {

namespace {
// Built on first use, because registrations run during static initialisation, whose order across
// source files is not fixed.
std::map<std::type_index, unsigned>& HookTable() {
    static std::map<std::type_index, unsigned> table;
    return table;
}
}  // namespace

void SetClassHooks(std::type_index type, unsigned hooks) { HookTable()[type] = hooks; }

unsigned ClassHooks(std::type_index type) {
    auto found = HookTable().find(type);
    return found == HookTable().end() ? kAllHooks : found->second;
}

TQ_REGISTER_AS(Component, Component, void, "Component", Component) {
    type.Operation("SetEnabled", &Component::SetEnabled);
}

}  // namespace engine
