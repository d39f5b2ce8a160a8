#pragma once
// The engine: the frame loop and scene loading, on top of the context that
// holds the loaded scenes, the objects kept across scene loads and the
// services (engine/object/EngineContext.h). One engine is current at a time
// (Engine::Current()); tests make a fresh one per case.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/Result.h"
#include "engine/object/EngineContext.h"
#include "engine/object/SceneLoad.h"

namespace engine {

class Engine : public EngineContext {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine() override;

    static Engine& Current() { return static_cast<Engine&>(EngineContext::Current()); }

    // Reads dataFolder/project.json; without it the project is empty.
    Result<void> LoadProject();

    // Runs one frame of `deltaTime` seconds (docs/architecture.md).
    void RunFrame(float deltaTime);

    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name) override;
    // The same, at once (at start-up and in tests).
    Result<void> LoadScene(const std::string& name);

    // Upper bound of fixed steps in one frame, so a long frame cannot spiral.
    int maxFixedStepsPerFrame = 8;

    // The order in which the services' hooks run within each frame step,
    // whatever order the services were made in (docs/architecture.md): the
    // game's own services, which the list does not name, in the order they
    // were made, then the engine's in this order.
    static const std::vector<std::type_index>& ServiceOrder();

private:
    void RunFirstFrameSteps();
    void RunFixedSteps(float deltaTime);
    template <class Hook>
    void ForEachStartedLive(HookList list, Hook hook);
    void ProcessSceneLoads();
    void ActivateLoadedScene(std::unique_ptr<Scene> scene);
    void ProcessDestroyQueue();
    // Calls `hook` on every service in ServiceOrder(); a service made during
    // the pass is called in it when it comes after the one that made it.
    template <class Hook>
    void ForEachService(Hook hook);
    void RefreshServiceOrder();

    struct OrderedService {
        std::size_t rank;  // in ServiceOrder(), after the game's own (rank 0)
        std::size_t made;  // index in the made order
        EngineService* service;
    };
    std::vector<OrderedService> serviceOrder;

    double fixedAccumulator = 0;
    // While set, the first-frame queue is being read and must keep its order and length.
    bool runningFirstFrameSteps = false;
    std::vector<std::shared_ptr<SceneLoad>> pendingLoads;
};

}  // namespace engine
