#pragma once
// The run-time record of one started routine. Its runner owns it; handles
// and waits see it through weak pointers. Not for use outside engine/sched.
#include "engine/base/Portable.h"
#include <exception>

#include "engine/base/GameClock.h"
#include "engine/base/Ref.h"
#include "engine/sched/PendingWait.h"

namespace engine {

class Component;
class RoutineRunner;

struct RoutineState {
    RoutineRunner* runner = nullptr;
    const GameClock* clock = nullptr;
    Ref<Component> owner;
    // The outermost frame owns the frames of the routines it calls.
    coro::coroutine_handle<> root;
    // The innermost frame: the one suspended on `wait`.
    coro::coroutine_handle<> leaf;
    // Set by a frame that suspended to let `leaf` go on at once (a call
    // into a child routine, or a child's return to its caller).
    bool handOver = false;
    PendingWait wait;
    std::exception_ptr error;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    bool ended = false;

    void BeginWait() {
        wait.frame = clock->FrameCount();
        wait.resumeAt = clock->Time() + wait.seconds;
    }
};

}  // namespace engine
