/*
 * Settles what a task leaves behind: an unseen failure is logged, and the frames waiting on it are
 * resumed or destroyed.
 */
#include "engine/sched/TaskState.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

TaskStateBase::~TaskStateBase() {
    if (!error || observed) return;
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Async task failed and no one awaited it: " + what);
}

void TaskStateBase::ResumeAwaiting() {
    std::vector<coro::coroutine_handle<>> frames = std::move(awaiting);
    awaiting.clear();
    for (coro::coroutine_handle<> frame : frames) frame.resume();
}

void TaskStateBase::CancelAwaiting() {
    std::vector<coro::coroutine_handle<>> frames = std::move(awaiting);
    awaiting.clear();
    // Destroying a frame runs its promise's destructor, which cancels that task's own waiters, so
    // a whole chain is released.
    for (coro::coroutine_handle<> frame : frames) frame.destroy();
}

}  // namespace engine
