/*
 * Both calls lock the weak state first, so a handle whose record the runner has dropped reports
 * not running and stops nothing.
 */
#include "engine/sched/RoutineHandle.h"

#include "engine/sched/RoutineRunner.h"
#include "engine/sched/RoutineState.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    std::shared_ptr<RoutineState> routine = state.lock();
    return routine && !routine->ended && !routine->finished && RoutineRunner::OwnerLive(*routine);
}

void RoutineHandle::Stop() {
    if (std::shared_ptr<RoutineState> routine = state.lock()) routine->runner->Stop(*routine);
}

}  // namespace engine
