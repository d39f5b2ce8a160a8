/*
 * Decides which context is current, keeps the loaded scenes, and keeps the slot lists through
 * which the frame loop reaches components. Registration gives a component a slot in each list
 * whose hook its class overrides. Unregistering empties those slots without moving the others, and
 * compaction later closes the holes and writes the new slot numbers back. Destroy only marks and
 * queues; DestroyNow and DestroyComponentNow run the disable and destroy steps and then release,
 * so no destroy step sees its own component already freed.
 */
#include "engine/object/EngineContext.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/object/ObjectInternals.h"

namespace engine {

namespace {
// Head of a chain of contexts linked through previousCurrent; null while no context exists.
EngineContext* current = nullptr;
// The hook each of the hook lists is for, in HookList order.
constexpr unsigned kListedHooks[] = {kHookFixedStep, kHookFrame, kHookAfterFrame};
}  // namespace

EngineContext::EngineContext(EngineConfig config) : config(std::move(config)), previousCurrent(current) {
    // The initializer list has already saved the old value in previousCurrent. Setting this before
    // the scenes are made means that Current() gives this context while they are built.
    current = this;
    keptScene = std::make_unique<Scene>(*this, "KeptAcrossLoads", true);
    keptScene->SetLive(true);
    auto untitled = std::make_unique<Scene>(*this, "Untitled");
    untitled->SetLive(true);
    // The pointer is taken before the move. It stays good when the vector grows, because the scene
    // itself stays where it is on the heap.
    activeScene = untitled.get();
    scenes.push_back(std::move(untitled));
}

EngineContext::~EngineContext() {
    // The context made before this one becomes current again, which is right
    // only when contexts die in reverse order of creation.
    TQ_ASSERT(current == this, "engine contexts must be destroyed in reverse order of creation");
    current = previousCurrent;
}

EngineContext& EngineContext::Current() {
    TQ_ASSERT(current, "no engine is running");
    return *current;
}

bool EngineContext::HasCurrent() { return current != nullptr; }

std::vector<Scene*> EngineContext::LoadedScenes() const {
    std::vector<Scene*> loaded;
    if (activeScene) loaded.push_back(activeScene);
    loaded.push_back(keptScene.get());
    // The active scene is already in front, so it is skipped here. With scenes A, B, C and B
    // active the result is B, kept, A, C.
    for (const auto& scene : scenes)
        if (scene.get() != activeScene) loaded.push_back(scene.get());
    return loaded;
}

SceneObject& EngineContext::CreateObject(const std::string& name, SceneObject* parent) {
    if (!parent) return activeScene->CreateObject(name);
    auto object = std::make_unique<SceneObject>(*this, name);
    SceneObject& created = *object;
    parent->AttachChild(std::move(object));
    return created;
}

SceneObject* EngineContext::FindObject(const std::string& name) const {
    std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& object) -> SceneObject* {
        // A match marked for destruction is passed over, so a replacement with the same name can
        // be found before the old object is released. The search still goes on into its children.
        if (object.Name() == name && !object.IsDestroyPending()) return &object;
        for (const auto& child : object.Children())
            if (SceneObject* found = search(*child)) return found;
        return nullptr;
    };
    for (Scene* scene : LoadedScenes())
        for (const auto& root : scene->Roots())
            if (SceneObject* found = search(*root)) return found;
    return nullptr;
}

void EngineContext::Destroy(SceneObject& object) {
    // A repeated call does nothing, so an object is queued once however often it is asked for.
    if (object.destroyPending) return;
    object.destroyPending = true;
    NoteContentChanged();
    // The queue holds a handle, not a pointer: if the object is released earlier, along with its
    // parent for instance, the entry reads as none.
    destroyQueue.push_back(object.SelfRef());
}

void EngineContext::Destroy(Component& component) {
    if (component.destroyPending) return;
    component.SetDestroyPending();
    componentDestroyQueue.push_back(component.SelfRef());
}

void EngineContext::RegisterComponent(Component& component) {
    component.creationIndex = nextCreationIndex++;
    // typeid gives the most derived class only once the component is fully constructed, so
    // registration must not run from a base constructor.
    component.hooks = ClassHooks(typeid(component));
    for (int list = 0; list < kHookListCount; ++list) {
        if (!(component.hooks & kListedHooks[list])) continue;
        // The slot is the size before the push: the third component listed gets slot 2. Both lists
        // grow together, so one slot number serves for both.
        component.hookSlots[list] = static_cast<std::uint32_t>(hookLists[list].size());
        hookLists[list].push_back(&component);
        hookCalls[list].push_back(component.stepping ? &component : &restingHooks);
    }
}

void EngineContext::NoteStepping(Component& component) {
    for (int list = 0; list < kHookListCount; ++list) {
        const std::uint32_t slot = component.hookSlots[list];
        // The component may not be in this list, so the slot counts only if it is in range and
        // really holds this component.
        if (slot < hookLists[list].size() && hookLists[list][slot] == &component)
            hookCalls[list][slot] = component.stepping ? &component : &restingHooks;
    }
}

void EngineContext::UnregisterComponent(Component& component) {
    for (int list = 0; list < kHookListCount; ++list) {
        std::uint32_t& slot = component.hookSlots[list];
        if (slot < hookLists[list].size() && hookLists[list][slot] == &component) {
            // Erasing here would shift every later slot, also under a pass that is walking the
            // list by index. The call list gets restingHooks, so such a pass needs no null test.
            hookLists[list][slot] = nullptr;
            hookCalls[list][slot] = &restingHooks;
            hookListsHaveHoles = true;
        }
        // With the slot forgotten, a second call for the same component finds nothing to empty.
        slot = Component::kNoSlot;
    }
    if (component.firstFrameSlot < firstFrameQueue.size() && firstFrameQueue[component.firstFrameSlot] == &component)
        firstFrameQueue[component.firstFrameSlot] = nullptr;
    component.firstFrameSlot = Component::kNoSlot;
}

void EngineContext::QueueFirstFrame(Component& component) {
    // The component must not be in the queue already: it remembers one slot, and
    // UnregisterComponent can empty only that one.
    component.queuedForFirstFrame = true;
    component.firstFrameSlot = static_cast<std::uint32_t>(firstFrameQueue.size());
    firstFrameQueue.push_back(&component);
}

void EngineContext::CompactFirstFrameQueue() {
    std::erase(firstFrameQueue, nullptr);
    for (std::size_t i = 0; i < firstFrameQueue.size(); ++i)
        firstFrameQueue[i]->firstFrameSlot = static_cast<std::uint32_t>(i);
}

void EngineContext::CompactComponentList() {
    if (!hookListsHaveHoles) return;
    for (int list = 0; list < kHookListCount; ++list) {
        std::vector<Component*>& components = hookLists[list];
        std::vector<Component*>& calls = hookCalls[list];
        std::size_t write = 0;
        // Closes the list in place, which works because write never passes read, and keeps
        // creation order. From {A, null, C}, C moves from slot 2 to slot 1, and its entry in calls
        // moves with it.
        for (std::size_t read = 0; read < components.size(); ++read) {
            Component* component = components[read];
            if (!component) continue;
            component->hookSlots[list] = static_cast<std::uint32_t>(write);
            calls[write] = calls[read];
            components[write++] = component;
        }
        components.resize(write);
        calls.resize(write);
    }
    hookListsHaveHoles = false;
}

void EngineContext::DestroyNow(const std::vector<SceneObject*>& roots) {
    // Disable steps for every object of the trees, then destroy steps, then
    // release. Each step is one pass, and a step only visits what it has to
    // do something with: a large scene does not fit the caches.
    std::vector<SceneObject*> subtree;
    subtree.reserve(roots.size());
    std::vector<SceneObject*> pending;
    // Two stages are enough, as this pass reads only the objects and their child lists. No root
    // may lie below another one, or its subtree would be gathered twice.
    ObjectPrefetch::ForEach(roots, 2, [&](SceneObject* root) {
        // Depth first, each object before its children, children in order.
        pending.push_back(root);
        while (!pending.empty()) {
            SceneObject* o = pending.back();
            pending.pop_back();
            o->destroyPending = true;
            subtree.push_back(o);
            // The last child is pushed first because the stack gives back the newest entry:
            // children a, b, c are pushed as c, b, a and visited as a, b, c.
            for (auto child = o->children.rbegin(); child != o->children.rend(); ++child)
                pending.push_back(child->get());
        }
    });
    NoteContentChanged();
    std::vector<Component*> destroySteps;
    ObjectPrefetch::ForEach(subtree, ObjectPrefetch::kAllStages, [&](SceneObject* o) {
        o->activeInHierarchy = false;
        for (const auto& component : o->components) {
            component->Deactivate();
            // Components that never had their creation step get no destroy step. The calls wait
            // until every tree is disabled, so no destroy step runs while part of the trees is
            // still active.
            if (component->created && (component->hooks & kHookDestroyed)) destroySteps.push_back(component.get());
        }
    });
    for (Component* component : destroySteps) component->OnDestroyed();

    // Releasing a root releases its subtree, and releasing an object
    // unregisters its components and empties every handle to it, so only
    // the roots are marked here. An object that was never placed is owned by
    // its builder and released later: its tree reads as gone from now, every
    // destroy step having run. Each list that holds released objects is
    // closed up once (an unloaded scene releases all its roots in one pass).
    std::vector<SceneObject*> parents;
    std::vector<Scene*> holders;
    std::size_t rootsOfOneScene = 0;
    bool unplaced = false;
    ObjectPrefetch::ForEach(roots, 2, [&](SceneObject* root) {
        if (root->parent) {
            // Comparing with the last entry drops only neighbouring repeats: parents P, P, Q, P
            // give P, Q, P. The sort and unique below remove the rest.
            if (parents.empty() || parents.back() != root->parent) parents.push_back(root->parent);
        } else if (root->scene) {
            if (holders.empty() || holders.back() != root->scene) holders.push_back(root->scene);
            ++rootsOfOneScene;
        } else {
            unplaced = true;
        }
        // Clearing the token empties the handles and is also the mark that `released` tests, so it
        // must come before the lists are closed up.
        root->life.reset();
    });
    if (unplaced) {
        // Must run before the erasures below, while every pointer in subtree is still good.
        for (SceneObject* o : subtree) {
            for (const auto& component : o->components) {
                component->SetDestroyPending();
                UnregisterComponent(*component);
                component->life.reset();
            }
            o->life.reset();
        }
    }
    auto released = [](const std::unique_ptr<SceneObject>& object) { return !object->life; };
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (SceneObject* parent : parents) std::erase_if(parent->children, released);
    std::sort(holders.begin(), holders.end());
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    // The short way needs every root of one scene and nothing else: with 500 roots in the scene,
    // all 500 must have been given. Otherwise the roots that stay have to be kept.
    if (holders.size() == 1 && parents.empty() && !unplaced && rootsOfOneScene == holders[0]->roots.size()) {
        // A whole scene: its roots are released in order, the objects ahead
        // asked for from memory.
        Scene& scene = *holders[0];
        ObjectPrefetch::ForEach(scene.roots, ObjectPrefetch::kAllStages,
                                       [](std::unique_ptr<SceneObject>& root) { root.reset(); });
        // The resets leave null pointers behind, which must not remain in the list.
        scene.roots.clear();
        return;
    }
    for (Scene* scene : holders) std::erase_if(scene->roots, released);
}

void EngineContext::DestroyComponentNow(Component& component) {
    NoteContentChanged();
    component.Deactivate();
    if (component.created) component.OnDestroyed();
    UnregisterComponent(component);
    component.life.reset();
    // The owner is fetched before the erase, which frees the component; from then on `component`
    // must not be touched.
    SceneObject& owner = *component.owner;
    auto& list = owner.components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
    // Runs after the erase, so that the count covers only the components that remain.
    owner.RecountComponentHooks();
}

}  // namespace engine
