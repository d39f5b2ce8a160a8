#pragma once
// A source of the current UTC time for VeskTime. Replace the provider to take
// the time from somewhere other than the device (a server clock, a test).
#include <chrono>
#include <cstdint>
#include <ratio>

#include "engine/sched/Task.h"

namespace VeskUtils {

// 100 ns, the unit of ticks.
using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// A UTC date and time with tick resolution.
using UtcDateTime = std::chrono::sys_time<TickDuration>;

class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;

    virtual UtcDateTime UTCNow() = 0;
    // Refreshes the provider's notion of the time; the task fails when it
    // cannot, and runs on the main thread like every task.
    virtual engine::Task<> RequestUpdateTime() = 0;
};

}  // namespace VeskUtils
