#pragma once
// Holds the async tasks (Task.h) of one engine that wait on a wait of
// Waits.h and resumes them, in the order they began to wait, once the wait
// is over. A waiting task's frame belongs to the runner.
#include "engine/base/Portable.h"
#include <cstddef>
#include <vector>

#include "engine/base/GameClock.h"
#include "engine/sched/PendingWait.h"

namespace engine {

class TaskRunner {
public:
    explicit TaskRunner(const GameClock& clock) : clock(clock) {}
    // Releases the tasks still waiting, unfinished.
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Takes over `frame` until `wait` is over; wait.context must live as long.
    void Suspend(coro::coroutine_handle<> frame, PendingWait wait);
    // The same on the current engine's runner.
    static void SuspendOnCurrentEngine(coro::coroutine_handle<> frame, const PendingWait& wait);
    // Frame step 5.
    void Tick();
    std::size_t WaitingCount() const { return waiting.size(); }

private:
    struct Entry {
        coro::coroutine_handle<> frame;
        PendingWait wait;
    };

    const GameClock& clock;
    std::vector<Entry> waiting;
};

}  // namespace engine
