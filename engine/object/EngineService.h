#pragma once
// A subsystem the frame loop drives (physics, input, scheduling, audio...).
// Services are made on first use through EngineContext::Service<T>() and live
// as long as the engine; within each frame step their hooks run in the order
// Engine::ServiceOrder() lists, whatever order they were made in.

namespace engine {

class EngineContext;
class Scene;
class SceneObject;

class EngineService {
public:
    explicit EngineService(EngineContext& engine) : engine(engine) {}
    virtual ~EngineService() = default;
    EngineService(const EngineService&) = delete;
    EngineService& operator=(const EngineService&) = delete;

    // Frame step 2, after the components' fixed step, once per fixed step.
    virtual void PhysicsStep(float /*fixedStep*/) {}
    // Frame step 3.
    virtual void ProcessInput() {}
    // Frame step 5: routines, timers, tweens, per-frame polls.
    virtual void Tick(float /*deltaTime*/) {}
    // After frame step 8, when this frame's destructions are done.
    virtual void EndOfFrame() {}

protected:
    EngineContext& engine;
};

}  // namespace engine
