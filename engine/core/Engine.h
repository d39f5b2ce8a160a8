#pragma once
// The engine: the frame loop and scene loading, on top of the context that
// holds the loaded scenes, the objects kept across scene loads and the
// services (engine/object/EngineContext.h). One engine is current at a time
// (Engine::Current()); tests make a fresh one per case.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/object/EngineContext.h"

namespace engine {

class SceneLoad;

class Engine : public EngineContext {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();

    static Engine& Current() { return static_cast<Engine&>(EngineContext::Current()); }

    // Reads dataFolder/project.json; without it the project is empty.
    Result<void> LoadProject();

    // Runs one frame of `deltaTime` seconds (docs/architecture.md).
    void RunFrame(float deltaTime);

    // Asynchronous load by name that replaces the loaded scenes (kept objects
    // stay). Progress stops at 0.9 until allowActivation; activation comes in
    // a later frame. An unknown name or a broken file fails the load with one
    // error line and leaves the loaded scenes as they were.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // The same, at once (at start-up and in tests).
    Result<void> LoadScene(const std::string& name);

    // Upper bound of fixed steps in one frame, so a long frame cannot spiral.
    int maxFixedStepsPerFrame = 8;

private:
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

    double fixedAccumulator = 0;
    std::vector<std::shared_ptr<SceneLoad>> pendingLoads;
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

}  // namespace engine
