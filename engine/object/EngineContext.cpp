#include "engine/object/EngineContext.h"

#include "engine/base/Assert.h"

namespace engine {

namespace {
EngineContext* current = nullptr;
// The hook each of the hook lists is for, in HookList order.
constexpr unsigned kListedHooks[] = {kHookFixedStep, kHookFrame, kHookAfterFrame};
}  // namespace

EngineContext::EngineContext(EngineConfig config) : config(std::move(config)), previousCurrent(current) {
    current = this;
    keptScene = std::make_unique<Scene>(*this, "KeptAcrossLoads", true);
    keptScene->SetLive(true);
    auto untitled = std::make_unique<Scene>(*this, "Untitled");
    untitled->SetLive(true);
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
    if (object.destroyPending) return;
    object.destroyPending = true;
    NoteContentChanged();
    destroyQueue.push_back(object.SelfRef());
}

void EngineContext::Destroy(Component& component) {
    if (component.destroyPending) return;
    component.SetDestroyPending();
    componentDestroyQueue.push_back(component.SelfRef());
}

void EngineContext::RegisterComponent(Component& component) {
    component.creationIndex = nextCreationIndex++;
    component.hooks = ClassHooks(typeid(component));
    for (int list = 0; list < kHookListCount; ++list) {
        if (!(component.hooks & kListedHooks[list])) continue;
        component.hookSlots[list] = static_cast<std::uint32_t>(hookLists[list].size());
        hookLists[list].push_back(&component);
        hookCalls[list].push_back(component.stepping ? &component : &restingHooks);
    }
}

void EngineContext::NoteStepping(Component& component) {
    for (int list = 0; list < kHookListCount; ++list) {
        const std::uint32_t slot = component.hookSlots[list];
        if (slot < hookLists[list].size() && hookLists[list][slot] == &component)
            hookCalls[list][slot] = component.stepping ? &component : &restingHooks;
    }
}

void EngineContext::UnregisterComponent(Component& component) {
    for (int list = 0; list < kHookListCount; ++list) {
        std::uint32_t& slot = component.hookSlots[list];
        if (slot < hookLists[list].size() && hookLists[list][slot] == &component) {
            hookLists[list][slot] = nullptr;
            hookCalls[list][slot] = &restingHooks;
            hookListsHaveHoles = true;
        }
        slot = Component::kNoSlot;
    }
    if (component.firstFrameSlot < firstFrameQueue.size() && firstFrameQueue[component.firstFrameSlot] == &component)
        firstFrameQueue[component.firstFrameSlot] = nullptr;
    component.firstFrameSlot = Component::kNoSlot;
}

void EngineContext::QueueFirstFrame(Component& component) {
    component.queuedForFirstFrame = true;
    component.firstFrameSlot = static_cast<std::uint32_t>(firstFrameQueue.size());
    firstFrameQueue.push_back(&component);
}

}  // namespace engine
