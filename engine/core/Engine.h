#pragma once
// The engine: the frame loop, the loaded scenes, the objects kept across
// scene loads, scene loading and the services. One engine is current at a
// time (Engine::Current()); tests make a fresh one per case.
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
#include "engine/base/Result.h"
#include "engine/content/Project.h"
#include "engine/object/EngineService.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"

namespace engine {

class SceneLoad;

struct EngineConfig {
    // The content folder: project.json, scenes/, templates/, assets.
    std::filesystem::path dataFolder;
    // Saves and stored preferences.
    std::filesystem::path persistentFolder;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& Config() const { return config; }
    // Reads dataFolder/project.json; without it the project is empty.
    Result<void> LoadProject();
    Project& GetProject() { return project; }
    const GameClock& Clock() const { return clock; }

    // Runs one frame of `deltaTime` seconds (docs/architecture.md).
    void RunFrame(float deltaTime);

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

    // Destruction takes effect at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // Asynchronous load by name that replaces the loaded scenes (kept objects
    // stay). Progress stops at 0.9 until allowActivation; activation comes in
    // a later frame. An unknown name or a broken file fails the load with one
    // error line and leaves the loaded scenes as they were.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // The same, at once (at start-up and in tests).
    Result<void> LoadScene(const std::string& name);
    // (previous active scene name, new active scene), after the new scene's
    // creation and enable steps, before its first-frame steps.
    CallbackList<const std::string&, Scene&> activeSceneChanged;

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

    // Upper bound of fixed steps in one frame, so a long frame cannot spiral.
    int maxFixedStepsPerFrame = 8;

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);
    void QueueFirstFrame(Component& component);
    void RunFirstFrameSteps();
    void RunFixedSteps(float deltaTime);
    template <class Hook>
    void ForEachStartedLive(int list, Hook hook);
    void ProcessSceneLoads();
    void ActivateLoadedScene(std::unique_ptr<Scene> scene);
    void DestroyNow(const std::vector<SceneObject*>& roots);
    void DestroyComponentNow(Component& component);
    void ProcessDestroyQueue();
    void CompactComponentList();

    EngineConfig config;
    Project project;
    GameClock clock;
    double fixedAccumulator = 0;
    std::uint64_t nextCreationIndex = 1;
    // The components that override OnFixedStep, OnFrame and OnAfterFrame, in
    // creation order; an unregistered component's slot is emptied and the
    // lists closed up at the end of the frame.
    std::vector<Component*> hookLists[3];
    bool hookListsHaveHoles = false;
    std::vector<Ref<Component>> firstFrameQueue;
    bool runningFirstFrameSteps = false;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::unique_ptr<Scene> keptScene;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    std::vector<std::shared_ptr<SceneLoad>> pendingLoads;
    // Activation changes running through a hierarchy, and the moves in the
    // hierarchy their hooks asked for, made once none runs.
    int activePropagations = 0;
    std::vector<std::function<void()>> deferredMoves;
    std::vector<std::unique_ptr<EngineService>> services;
    std::map<std::type_index, EngineService*> serviceIndex;
    Engine* previousCurrent = nullptr;
};

// Progress of an asynchronous scene load.
class SceneLoad {
public:
    const std::string& SceneName() const { return sceneName; }
    // 0 when requested, 0.9 when loaded and waiting for activation, 1 when done.
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool Failed() const { return !error.empty(); }
    const std::string& ErrorMessage() const { return error; }
    bool allowActivation = true;

private:
    friend class Engine;
    std::string sceneName;
    float progress = 0;
    bool done = false;
    std::string error;
    long long loadedFrame = -1;
    std::unique_ptr<Scene> scene;
};

template <class T>
T* Engine::FindInScenes(bool includeInactive) const {
    for (Scene* scene : LoadedScenes())
        for (const auto& root : scene->Roots())
            if (T* found = root->FindComponentInDescendants<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindAllInScenes(bool includeInactive) const {
    std::vector<T*> found;
    for (Scene* scene : LoadedScenes())
        for (const auto& root : scene->Roots()) {
            auto more = root->FindComponentsInDescendants<T>(includeInactive);
            found.insert(found.end(), more.begin(), more.end());
        }
    return found;
}

}  // namespace engine
