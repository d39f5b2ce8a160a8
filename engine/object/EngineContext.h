#pragma once
// The running engine as everything below it sees it: the data folders, the
// project settings, the game clock, the services, the loaded scenes with the
// notice of a scene change, and the books the object model keeps (which
// components the frame loop calls, the first-frame and destruction queues).
//
// `Engine` (engine/core/Engine.h) derives from it and adds the frame loop and
// scene loading. The object model, the content and the services hold an
// EngineContext& and include this header, never the engine's, so no include
// runs up the stack. One context is current at a time (the newest engine;
// tests make a fresh one per case); contexts die in reverse order of
// creation, so that the one before becomes current again (asserted).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/base/GameClock.h"
#include "engine/base/Ref.h"
#include "engine/object/EngineService.h"
#include "engine/object/Project.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneLoad.h"
#include "engine/object/SceneObject.h"

namespace engine {

// What a run logs besides its own lines, for a designer reading what the
// content does (`--trace commands,bus,sounds,events`). Every traced line
// starts with its channel in brackets and the frame; none changes behaviour.
struct TraceSettings {
    bool commands = false;  // each cutscene step as it starts and as its wait ends
    bool bus = false;       // each message bus publication, nested ones indented
    bool sounds = false;    // each sound's start, stop and loop change
    bool events = false;    // each designer event fired from a file, with its calls
};

struct EngineConfig {
    // The content folder: project.json, scenes/, templates/, assets.
    std::filesystem::path dataFolder;
    // Saves and stored preferences.
    std::filesystem::path persistentFolder;
    TraceSettings trace = {};
};

class EngineContext {
public:
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    static EngineContext& Current();
    static bool HasCurrent();

    const EngineConfig& Config() const { return config; }
    const TraceSettings& Trace() const { return config.trace; }
    void SetTrace(const TraceSettings& trace) { config.trace = trace; }
    Project& GetProject() { return project; }
    const GameClock& Clock() const { return clock; }

    Scene& ActiveScene() const { return *activeScene; }
    Scene& KeptScene() const { return *keptScene; }
    // The active scene first, then the kept objects, then other loaded scenes.
    std::vector<Scene*> LoadedScenes() const;
    SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // First object with this name in any loaded scene (roots and descendants).
    SceneObject* FindObject(const std::string& name) const;

    template <class T>
    T* FindInScenes(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAllInScenes(bool includeInactive = false) const;

    // Asynchronous load by name that replaces the loaded scenes (kept objects
    // stay). Progress stops at 0.9 until allowActivation; activation comes in
    // a later frame. An unknown name or a broken file fails the load with one
    // error line and leaves the loaded scenes as they were.
    virtual std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name) = 0;

    // Destruction takes effect at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // (previous active scene name, new active scene), after the new scene's
    // creation and enable steps, before its first-frame steps.
    CallbackList<const std::string&, Scene&> activeSceneChanged;

    // The service of type T, made on first use (T's constructor takes the
    // EngineContext&); it lives as long as the engine.
    template <class T>
    T& Service() {
        auto it = serviceIndex.find(typeid(T));
        if (it != serviceIndex.end()) return static_cast<T&>(*it->second);
        auto service = std::make_unique<T>(*this);
        T& made = *service;
        serviceIndex.emplace(typeid(T), service.get());
        services.push_back(std::move(service));
        return made;
    }
    template <class T>
    T* FindService() const {
        auto it = serviceIndex.find(typeid(T));
        return it == serviceIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The game asks whoever runs the frames (the window, a headless run) to
    // stop after this frame: a quit the player confirmed. The engine itself
    // runs on if it is asked for more frames.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Changes whenever an object becomes active or inactive in the hierarchy,
    // gains or loses a child, is marked for destruction, a component is added,
    // starts or stops running or goes, or a component reports that what it is
    // made of changed (NoteContentChanged: a collider's shape). A service that
    // gathers from the hierarchy (the navigation sources, the UI layout) may
    // keep what it found while this stays the same; transforms are not part
    // of it (TransformWatch hears of those).
    std::uint64_t ContentVersion() const { return contentVersion; }
    void NoteContentChanged() { ++contentVersion; }

protected:
    // Makes the kept scene and an empty active one, and becomes current.
    explicit EngineContext(EngineConfig config);
    // The deriving engine releases the scenes and the services first.
    virtual ~EngineContext();

    // The frame loop's lists: a component is listed for each of OnFixedStep,
    // OnFrame and OnAfterFrame its class overrides.
    void RegisterComponent(Component& component);
    // Empties the component's slots; the lists are closed up at the end of the frame.
    void UnregisterComponent(Component& component);
    void QueueFirstFrame(Component& component);
    // Closes up the hook lists (at the end of a frame) and the first-frame
    // queue (outside its step: the step reads it by index), new slots noted.
    void CompactComponentList();
    void CompactFirstFrameQueue();

    // Teardown at once of the trees of `roots`: the disable steps of every
    // object, then the destroy steps, then the release (docs/architecture.md).
    // Handles to the trees read as none afterwards.
    void DestroyNow(const std::vector<SceneObject*>& roots);
    // The disable and destroy steps of one component, then its release.
    void DestroyComponentNow(Component& component);
    // Points the component's slots in hookCalls at it while it steps, else at restingHooks.
    void NoteStepping(Component& component);

    EngineConfig config;
    Project project;
    GameClock clock;
    std::uint64_t nextCreationIndex = 1;
    // The components that override OnFixedStep, OnFrame and OnAfterFrame, in
    // creation order, indexed by HookList; an unregistered component's slot
    // is emptied and the lists closed up at the end of the frame.
    enum HookList : int { kFixedStepList, kFrameList, kAfterFrameList, kHookListCount };
    std::vector<Component*> hookLists[kHookListCount];
    // What a pass calls, slot for slot with hookLists: the listed component
    // while it steps (live, started, not being destroyed), otherwise
    // `restingHooks`, whose hooks do nothing. A pass then calls every slot
    // without a test, which costs less than testing each component.
    std::vector<Component*> hookCalls[kHookListCount];
    Component restingHooks;
    bool hookListsHaveHoles = false;
    // Emptied where a component is unregistered, as the hook lists are.
    std::vector<Component*> firstFrameQueue;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::unique_ptr<Scene> keptScene;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    std::vector<std::unique_ptr<EngineService>> services;
    std::map<std::type_index, EngineService*> serviceIndex;

private:
    friend class SceneObject;
    friend class Component;

    // Activation changes running through a hierarchy, and the moves in the
    // hierarchy their hooks asked for, made once none runs.
    int activePropagations = 0;
    std::vector<std::function<void()>> deferredMoves;
    EngineContext* previousCurrent = nullptr;
    bool quitRequested = false;
    std::uint64_t contentVersion = 0;
};

template <class T>
T* EngineContext::FindInScenes(bool includeInactive) const {
    for (Scene* scene : LoadedScenes())
        for (const auto& root : scene->Roots())
            if (T* found = root->FindComponentInDescendants<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> EngineContext::FindAllInScenes(bool includeInactive) const {
    std::vector<T*> found;
    for (Scene* scene : LoadedScenes())
        for (const auto& root : scene->Roots()) {
            auto more = root->FindComponentsInDescendants<T>(includeInactive);
            found.insert(found.end(), more.begin(), more.end());
        }
    return found;
}

}  // namespace engine
