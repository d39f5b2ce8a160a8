#pragma once
// The game's one source of the current time for timed rewards and countdowns,
// read through a replaceable provider, with the tick and time-span helpers.
// Ticks are signed 64-bit counts of 100 ns since 0001-01-01 00:00 UTC.
#include <cstdint>
#include <memory>
#include <string>

#include "utils/ITimeProvider.h"

namespace VeskUtils {

class VeskTime {
public:
    static constexpr std::int64_t SecToTicksConst = 10'000'000;
    // Ticks at 1970-01-01 00:00 UTC.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // The provider in use; a DeviceTimeProvider until replaced.
    static ITimeProvider& Provider();
    // Replaces the provider for every later call; none restores a device provider.
    static void SetProvider(std::shared_ptr<ITimeProvider> provider);

    static UtcDateTime UTCNow();
    // Done when the provider's refresh is; fails when it fails.
    static engine::Task<> RequestUpdateTime();

    // The ticks of a date-time, and back; meaningful for the years 1 to 9999.
    static std::int64_t Ticks(UtcDateTime time);
    static UtcDateTime FromTicks(std::int64_t ticks);

    // Whole seconds, truncated toward zero.
    static std::int64_t TicksToSec(std::int64_t ticks);
    // Wraps on overflow.
    static std::int64_t SecToTicks(std::int64_t sec);
    // [-][d:]h:mm:ss, e.g. 100 -> "0:01:40", 90061 -> "1:1:01:01", -5 -> "-0:00:05".
    static std::string FormatTimeSpanSec(int sec);
};

}  // namespace VeskUtils
