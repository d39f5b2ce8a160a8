#pragma once
// Timers on the current engine (EngineContext::Current()); see TimerQueue.h for the
// timing rules.
//
//     lockTimer.Dispose();
//     lockTimer = Timers::After(1.4, [this] { controllable = true; });
//     pushTimer = Timers::Every(0, 0.5, [this](long long) { Push(); }, Object().SelfRef());
#include <functional>

#include "engine/base/Ref.h"
#include "engine/sched/TimerHandle.h"

namespace engine {

class SceneObject;

class Timers {
public:
    // Calls `action` once after `seconds` of game time (0: in the next frame).
    static TimerHandle After(double seconds, std::function<void()> action, Ref<SceneObject> tiedTo = {});
    // Calls `action(tick)`, ticks numbered from 0, after `dueTime` and then
    // every `period` seconds; with dueTime 0 tick 0 comes inside this call.
    static TimerHandle Every(double dueTime, double period, std::function<void(long long tick)> action,
                             Ref<SceneObject> tiedTo = {});
    // Calls `action(tick)` once per frame from the next frame on.
    static TimerHandle EveryFrame(std::function<void(long long tick)> action, Ref<SceneObject> tiedTo = {});
};

}  // namespace engine
