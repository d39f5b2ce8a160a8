/*
 * Parks suspended task frames with their waits and, once per tick, resumes those whose wait is
 * over; frames still parked at destruction are destroyed unfinished.
 */
#include "engine/sched/TaskRunner.h"

#include <algorithm>
#include <utility>

#include "engine/object/EngineContext.h"
#include "engine/sched/Scheduler.h"

namespace engine {

TaskRunner::~TaskRunner() {
    std::vector<Entry> all = std::move(waiting);
    waiting.clear();
    for (Entry& entry : all) entry.frame.destroy();
}

void TaskRunner::Suspend(coro::coroutine_handle<> frame, PendingWait wait) {
    wait.frame = clock.FrameCount();
    // At time 10, a 0.5 second wait gets 10.5.
    wait.resumeAt = clock.Time() + wait.seconds;
    waiting.push_back({frame, wait});
}

void TaskRunner::SuspendOnCurrentEngine(coro::coroutine_handle<> frame, const PendingWait& wait) {
    Scheduler::Of(EngineContext::Current()).GetTasks().Suspend(frame, wait);
}

void TaskRunner::Tick() {
    const long long frame = clock.FrameCount();
    const double now = clock.Time();
    // Index loop: resumed tasks may begin new waits, which are appended.
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (!waiting[i].frame || !waiting[i].wait.IsOver(frame, now)) continue;
        // Emptied before resuming, because the task may finish and free its frame, or wait again
        // and reallocate the list.
        std::exchange(waiting[i].frame, {}).resume();
    }
    std::erase_if(waiting, [](const Entry& entry) { return !entry.frame; });
}

}  // namespace engine
