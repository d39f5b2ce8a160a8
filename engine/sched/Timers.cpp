/*
 * Forwards each call to the timer queue of whichever engine is current at that moment. The timer
 * then belongs to that queue, so a later change of the current engine does not move it, and an
 * engine must be current when calling.
 */
#include "engine/sched/Timers.h"

#include "engine/object/EngineContext.h"
#include "engine/sched/Scheduler.h"

namespace engine {

TimerHandle Timers::After(double seconds, std::function<void()> action, Ref<SceneObject> tiedTo) {
    return Scheduler::Of(EngineContext::Current()).GetTimers().After(seconds, std::move(action), tiedTo);
}

TimerHandle Timers::Every(double dueTime, double period, std::function<void(long long)> action,
                          Ref<SceneObject> tiedTo) {
    return Scheduler::Of(EngineContext::Current()).GetTimers().Every(dueTime, period, std::move(action), tiedTo);
}

TimerHandle Timers::EveryFrame(std::function<void(long long)> action, Ref<SceneObject> tiedTo) {
    return Scheduler::Of(EngineContext::Current()).GetTimers().EveryFrame(std::move(action), tiedTo);
}

}  // namespace engine
