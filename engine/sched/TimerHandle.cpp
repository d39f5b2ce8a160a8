#include "engine/sched/TimerHandle.h"

#include "engine/sched/TimerState.h"

namespace engine {

bool TimerHandle::IsActive() const {
    std::shared_ptr<TimerState> timer = state.lock();
    return timer && timer->Live();
}

void TimerHandle::Dispose() {
    std::shared_ptr<TimerState> timer = state.lock();
    if (!timer) return;
    timer->disposed = true;
    // While the timer's own callback runs the queue holds it moved out, so
    // clearing here never destroys a running callable.
    timer->once = nullptr;
    timer->repeat = nullptr;
}

}  // namespace engine
