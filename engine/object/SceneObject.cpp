/*
 * Keeps the object tree and the active state derived from it: an object is active when its own
 * switch is on, it is not pending destruction, and its parent is active or, for a root, its scene
 * is live. Changes to the switch or the parent lead to RefreshActive, which walks down the tree
 * and runs component hooks. Hooks may change the tree in mid-walk, so re-parenting asked for then
 * waits in the engine until the outermost walk ends. Parents own their children, and path lookups
 * pass over objects pending destruction.
 */
#include "engine/object/SceneObject.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/object/EngineContext.h"
#include "engine/object/ObjectMemory.h"
#include "engine/object/Scene.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

SceneObject::SceneObject(EngineContext& engine, std::string name)
    : engine(&engine), life(MakeLifeToken()), name(std::move(name)), transform(*this) {}

void* SceneObject::operator new(std::size_t size) { return AllocateObject(size); }

// The pool picks its free list by size, so this must be the size the block was allocated with.
void SceneObject::operator delete(void* memory, std::size_t size) { ReleaseObject(memory, size); }

SceneObject::~SceneObject() {
    // Children and components go with their object; handles read none from
    // now, and the frame loop must not call components that are gone (an
    // object of a scene that failed to load is released without destruction steps).
    life.reset();
    // The destructor body runs before the members are destroyed, so the components still exist
    // here. Children do the same in their own destructors.
    for (const auto& component : components) engine->UnregisterComponent(*component);
}

namespace {
// One hint for each 64 bytes: 320 bytes give five. Prefetching changes no state.
void PrefetchLines(const void* memory, std::size_t bytes) {
    const char* first = static_cast<const char*>(memory);
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(first + offset);
}

// "Name", or "Name[n]" after n earlier siblings of the name.
std::string WithIndex(const std::string& name, std::size_t earlier) {
    return earlier == 0 ? name : name + "[" + std::to_string(earlier) + "]";
}
}  // namespace

// Each stage follows pointers that an earlier one fetched: the object, then its lists and life
// token, then the components, then their tokens. Run the stages in order, with other work between
// them; otherwise a stage waits for the very memory it is meant to have ready.
void SceneObject::Prefetch(int stage) const {
    // Components are read up to their fifth line: the engine's own fit.
    constexpr std::size_t kComponentBytes = 320;
    switch (stage) {
        case 0: PrefetchLines(this, sizeof(SceneObject)); break;
        case 1:
            PrefetchLines(components.data(), components.size() * sizeof(components[0]));
            if (!children.empty()) PrefetchLines(children.data(), children.size() * sizeof(children[0]));
            PrefetchLines(life.get(), 1);
            break;
        case 2:
            for (const auto& component : components) PrefetchLines(component.get(), kComponentBytes);
            break;
        default:
            for (const auto& component : components) PrefetchLines(component->life.get(), 1);
            break;
    }
}

// The range matches the bits of a 32-bit layer mask. Values outside it are moved to the nearest
// end: 40 becomes 31, and -1 becomes 0.
void SceneObject::SetLayer(int value) { layer = std::clamp(value, 0, 31); }

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActive();
}

// Only a root carries a scene pointer, since AttachChild clears it, so the answer is read at the
// top of the tree. It is null for a tree placed in no scene.
Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->parent) root = root->parent;
    return root->scene;
}

// The count tells nested calls from the outermost one. A hook that calls SetActive gets its change
// walked at once, but returns before the queue; only the outermost call runs the deferred moves.
void SceneObject::RefreshActive() {
    ++engine->activePropagations;
    PropagateActive();
    if (--engine->activePropagations > 0) return;
    // A move may start another change, which may ask for more moves.
    while (!engine->deferredMoves.empty()) {
        // The batch is taken out of the engine first, because a move can queue further moves and
        // would otherwise change the list being walked. Those are picked up by a later round.
        std::vector<std::function<void()>> moves = std::move(engine->deferredMoves);
        engine->deferredMoves.clear();
        for (const auto& move : moves) move();
    }
}

void SceneObject::PropagateActive() {
    bool now = activeSelf && !destroyPending && (parent ? parent->activeInHierarchy : (scene && scene->IsLive()));
    // Nothing below can differ when this object's state stays the same. Moving an active object
    // between two active parents therefore runs no hooks.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    engine->NoteContentChanged();
    // A hook may change the hierarchy or this object's state: re-check each step.
    for (std::size_t i = 0; i < components.size(); ++i) {
        // If a hook switched the object back, the nested walk has already brought components and
        // children to the new state, and going on would undo it. Indexes are used because a hook
        // may also grow the list.
        if (activeInHierarchy != now) return;
        if (now)
            components[i]->Activate();
        else
            components[i]->Deactivate();
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (activeInHierarchy != now) return;
        children[i]->PropagateActive();
    }
}

void SceneObject::AttachChild(std::unique_ptr<SceneObject> child) {
    child->parent = this;
    child->scene = nullptr;
    engine->NoteContentChanged();
    // Links and transform are brought up to date before RefreshActive below, since the hooks it
    // runs may read them.
    child->transform.NoteParentChanged();
    SceneObject& attached = *child;
    children.push_back(std::move(child));
    attached.RefreshActive();
}

// Gives ownership to the caller, or null when the object is not a direct child. The active state
// is left as it was until the object is attached again.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children.end()) return nullptr;
    std::unique_ptr<SceneObject> detached = std::move(*it);
    children.erase(it);
    detached->parent = nullptr;
    detached->transform.NoteParentChanged();
    engine->NoteContentChanged();
    return detached;
}

// A null newParent makes the object a root. Without keepWorld the local values stay, so the object
// shifts with its new parent.
void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    if (engine->activePropagations > 0) {
        // Moving now would shift the sibling lists the change is walking.
        engine->deferredMoves.push_back(
            [self = SelfRef(), to = newParent ? newParent->SelfRef() : Ref<SceneObject>(), toRoot = !newParent, keepWorld] {
                SceneObject* object = self.Get();
                // Either object may be gone by the time the move runs. toRoot tells a null that
                // was asked for from a parent that has since died; in the latter case the move is
                // dropped and does not make a root.
                if (!object || (!toRoot && !to)) return;
                object->SetParent(to.Get(), keepWorld);
            });
        return;
    }
    if (newParent == parent) return;
    // Such a loop would have the object own itself through its children, and walks up the parents
    // would never end.
    if (newParent == this || (newParent && newParent->IsDescendantOf(*this))) {
        Log::Error("Cannot make '" + Path() + "' a child of its own descendant");
        return;
    }
    // World values depend on the chain of parents, so they are read before the object is detached.
    Vector3 worldPosition = transform.Position();
    Quaternion worldRotation = transform.Rotation();
    Vector3 worldScale = transform.LossyScale();

    // Also read before detaching, which clears the links that lead to the scene.
    Scene* ownScene = GetScene();
    std::unique_ptr<SceneObject> self;
    if (parent) {
        self = parent->DetachChild(*this);
    } else if (scene) {
        self = scene->DetachRoot(*this);
    } else {
        // A detached object is owned by whoever built it; adopt nothing.
        Log::Error("Cannot re-parent '" + name + "': it is not placed in a scene");
        return;
    }

    if (newParent) {
        newParent->AttachChild(std::move(self));
    } else {
        // A child taken from a tree that is in no scene becomes a root of the active scene.
        Scene* target = ownScene ? ownScene : &engine->ActiveScene();
        target->AddRoot(std::move(self));
    }
    if (keepWorld) {
        Transform* parentTransform = transform.Parent();
        if (parentTransform) {
            transform.SetLocalPosition(parentTransform->InverseTransformPoint(worldPosition));
            // World rotation is parent times local, so local is the parent's inverse times world:
            // with the parent turned 90 degrees and the object 120 about the same axis, 30 remain.
            transform.SetLocalRotation(parentTransform->Rotation().Inverse() * worldRotation);
            Vector3 parentScale = parentTransform->LossyScale();
            // A world scale of 6 under a parent scale of 2 becomes 3. Under a scale of 0 no local
            // value can restore the world scale, so it is taken over undivided.
            auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
            transform.SetLocalScale(
                {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y), divide(worldScale.z, parentScale.z)});
        } else {
            transform.SetLocalPosition(worldPosition);
            transform.SetLocalRotation(worldRotation);
            transform.SetLocalScale(worldScale);
        }
    }
}

// Starts at the parent, so an object is not its own descendant.
bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = parent; object; object = object->parent)
        if (object == &ancestor) return true;
    return false;
}

std::string SceneObject::Path() const { return parent ? parent->Path() + "/" + name : name; }

std::string SceneObject::IndexedPath() const {
    return parent ? parent->IndexedPath() + "/" + IndexedName() : IndexedName();
}

// Counts earlier live siblings of the same name: the first is "Enemy", the second "Enemy[1]".
// FindChild counts the same way, so an indexed path leads back to its object. An object without
// parent or scene gets its plain name.
std::string SceneObject::IndexedName() const {
    std::size_t earlier = 0;
    auto count = [&](const auto& siblings) {
        for (const auto& sibling : siblings) {
            if (sibling.get() == this) break;
            if (sibling->name == name && !sibling->destroyPending) ++earlier;
        }
    };
    if (parent)
        count(parent->children);
    else if (scene)
        count(scene->roots);
    return WithIndex(name, earlier);
}

// Gives in one pass the names that IndexedName would find by walking the siblings again for each.
// The map's keys are views into the siblings' own names, which must not change meanwhile.
std::vector<std::string> SceneObject::IndexedNames(const std::unique_ptr<SceneObject>* siblings, std::size_t count) {
    std::unordered_map<std::string_view, std::size_t> earlier;
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SceneObject& sibling = *siblings[i];
        std::size_t& seen = earlier[sibling.name];
        names.push_back(WithIndex(sibling.name, seen));
        if (!sibling.destroyPending) ++seen;
    }
    return names;
}

SceneObject::PathPart SceneObject::SplitPathPart(const std::string& part) {
    // Names never hold brackets, so "[n]" at the end can only be an index.
    const std::size_t open = part.rfind('[');
    // "[n]" takes at least three characters: "Enemy[2]" has its bracket at 5 and a length of 8,
    // while "Enemy[]" is one short and stays a plain name.
    if (open == std::string::npos || part.size() < open + 3 || part.back() != ']') return {part, 0};
    std::size_t index = 0;
    for (std::size_t i = open + 1; i + 1 < part.size(); ++i) {
        // Testing the index before the next digit is added keeps it at 1000009 or less, so it
        // cannot overflow. Text that is no index leaves the whole part as a name.
        if (part[i] < '0' || part[i] > '9' || index > 100000) return {part, 0};
        index = index * 10 + static_cast<std::size_t>(part[i] - '0');
    }
    return {part.substr(0, open), index};
}

// Takes one child per path part and does not go back: if the chosen "Arm" has no "Hand", a second
// "Arm" is not tried unless the path says "Arm[1]". An empty part matches only a child with an
// empty name.
SceneObject* SceneObject::FindChild(const std::string& relativePath) const {
    const SceneObject* current = this;
    std::size_t start = 0;
    while (start <= relativePath.size()) {
        std::size_t end = relativePath.find('/', start);
        const PathPart part =
            SplitPathPart(relativePath.substr(start, end == std::string::npos ? std::string::npos : end - start));
        const SceneObject* next = nullptr;
        std::size_t seen = 0;
        // seen goes up only after name and pending state have matched, so the order of these tests
        // is what makes the index count live children of that name.
        for (const auto& child : current->children)
            if (child->name == part.name && !child->destroyPending && seen++ == part.index) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return const_cast<SceneObject*>(current);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    // The owner is set before the component is registered or activated. On an inactive object
    // activation is left to PropagateActive, once the object turns active.
    component->owner = this;
    Component& added = *component;
    components.push_back(std::move(component));
    engine->RegisterComponent(added);
    engine->NoteContentChanged();
    componentHooks |= added.hooks;
    if (activeInHierarchy) added.Activate();
    return added;
}

// AddComponent only adds bits. Building the mask anew is what drops a bit that no remaining
// component has.
void SceneObject::RecountComponentHooks() {
    componentHooks = 0;
    for (const auto& component : components) componentHooks |= component->hooks;
}

// Calls the operation on each component that has it, not just the first. Components that are gone
// or pending destruction by their turn are skipped.
void SceneObject::CallOperation(const std::string& operation) {
    // Snapshot: an operation may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& component : components) targets.push_back(component->SelfRef());
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        if (!component || component->IsDestroyPending()) continue;
        const TypeInfo* type = component->Type();
        if (!type) continue;
        const OperationInfo* op = type->FindOperation(operation, 0);
        // The argument list passed is empty, so an operation that takes parameters is passed over
        // without an error.
        if (op && op->parameters.empty()) op->invoke(component, {});
    }
}

// Only a root can move to the kept scene, so a child is first made a root at its world place.
// During a walk SetParent would merely queue that step and the object would have no scene yet
// below; hence the whole call is queued instead.
void SceneObject::KeepAcrossLoads() {
    if (parent && engine->activePropagations > 0) {
        engine->deferredMoves.push_back([self = SelfRef()] {
            if (SceneObject* object = self.Get()) object->KeepAcrossLoads();
        });
        return;
    }
    if (parent) SetParent(nullptr, true);
    Scene* own = scene;
    // An object that is in no scene, or already in the kept one, stays where it is.
    if (!own || own->IsKept()) return;
    std::unique_ptr<SceneObject> self = own->DetachRoot(*this);
    engine->KeptScene().AddRoot(std::move(self));
}

void SceneObject::Destroy() { engine->Destroy(*this); }

}  // namespace engine

namespace engine {

namespace {
// Lets a designer see in the log that an event fired.
void WriteToLog(SceneObject&, std::string text) { Log::Info(text); }
}  // namespace

// The scene object itself as the target of designer events and stored calls.
TQ_REGISTER_AS(SceneObject, SceneObject, void, "SceneObject", Struct) {
    // Events and stored calls find operations by these strings, so renaming one breaks the files
    // that use it.
    type.Operation("SetActive", &SceneObject::SetActive);
    type.Operation("Destroy", &SceneObject::Destroy);
    type.Operation("Log", &WriteToLog);
}

}  // namespace engine
