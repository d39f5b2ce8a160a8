/*
 * Starts a routine through the scheduler of its owner's engine.
 */
#include "engine/sched/Routine.h"

#include "engine/object/Component.h"
#include "engine/object/EngineContext.h"
#include "engine/sched/RoutineRunner.h"
#include "engine/sched/Scheduler.h"

namespace engine {

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    // The move hands over the coroutine frame, which has a single owner.
    return Scheduler::Of(owner.GetEngine()).GetRoutines().Start(owner, std::move(routine));
}

}  // namespace engine
