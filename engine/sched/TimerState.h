#pragma once
// The run-time record of one timer, owned by its TimerQueue; handles see it
// through weak pointers. Not for use outside engine/sched.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/sched/LifeTie.h"

namespace engine {

struct TimerState {
    enum class Kind { Once, Repeat, EveryFrame };

    Kind kind = Kind::Once;
    std::function<void()> once;
    std::function<void(long long)> repeat;
    // Repeat: the first due time and the period of the grid of due times.
    double firstDue = 0;
    double period = 0;
    long long nextTick = 0;
    long long startFrame = 0;
    long long lastFireFrame = -1;
    std::uint64_t order = 0;
    // Index in the queue's list of scheduled timers, while it is there.
    std::size_t slot = 0;
    LifeTie tie;
    bool disposed = false;
    bool finished = false;

    bool Live() const { return !disposed && !finished && tie.Alive(); }
};

}  // namespace engine
