#pragma once
// Progress of an asynchronous scene load, as the code that asked for it
// reads it (EngineContext::LoadSceneAsync). The engine that runs the load
// writes its state; readers only read it and may hold back the activation.
#include <memory>
#include <string>

#include "engine/object/Scene.h"

namespace engine {

class SceneLoad {
public:
    // What the engine running the load writes as it goes.
    struct State {
        std::string sceneName;
        float progress = 0;
        bool done = false;
        std::string error;
        long long loadedFrame = -1;
        std::unique_ptr<Scene> scene;
    };

    explicit SceneLoad(std::string sceneName) { state.sceneName = std::move(sceneName); }

    const std::string& SceneName() const { return state.sceneName; }
    // 0 when requested, 0.9 when loaded and waiting for activation, 1 when done.
    float Progress() const { return state.progress; }
    bool IsDone() const { return state.done; }
    bool Failed() const { return !state.error.empty(); }
    const std::string& ErrorMessage() const { return state.error; }
    bool allowActivation = true;

    // For the engine that runs the load only.
    State& RunnerState() { return state; }

private:
    State state;
};

}  // namespace engine
