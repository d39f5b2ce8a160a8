#pragma once
// The engine service behind timers, routines, async tasks and tweens. In
// frame step 5 it runs, in this order: due timers, then routines, then
// async tasks, then tweens, so a routine or task that a timer releases
// resumes in the same frame, and a tween started by any of them shows its
// start value in that frame. Everything runs on the main thread.
#include "engine/object/EngineService.h"
#include "engine/sched/RoutineRunner.h"
#include "engine/sched/TaskRunner.h"
#include "engine/sched/TimerQueue.h"
#include "engine/sched/TweenRunner.h"

namespace engine {

class EngineContext;

class Scheduler : public EngineService {
public:
    explicit Scheduler(EngineContext& engine);
    ~Scheduler() override;

    static Scheduler& Of(EngineContext& engine);

    TimerQueue& GetTimers() { return timers; }
    RoutineRunner& GetRoutines() { return routines; }
    TaskRunner& GetTasks() { return tasks; }
    TweenRunner& GetTweens() { return tweens; }

    void Tick(float deltaTime) override;

private:
    TimerQueue timers;
    RoutineRunner routines;
    TaskRunner tasks;
    TweenRunner tweens;
};

}  // namespace engine
