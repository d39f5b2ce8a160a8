/*
 * Keeps one shared provider as the source of the current time, and converts between date-times,
 * ticks and whole seconds. Reads and refreshes look the provider up on each call, so a replacement
 * takes effect from the next one. The conversions and the formatter are plain arithmetic and touch
 * no shared state.
 */
#include "utils/VeskTime.h"

#include <cstdio>

#include "utils/DeviceTimeProvider.h"

namespace VeskUtils {

namespace {
// Built on first use, so it is ready even for calls made during static initialization. Returned by
// reference because SetProvider assigns through it.
std::shared_ptr<ITimeProvider>& CurrentProvider() {
    static std::shared_ptr<ITimeProvider> provider = std::make_shared<DeviceTimeProvider>();
    return provider;
}
}  // namespace

// The reference does not keep the provider alive; do not hold it across a SetProvider call.
ITimeProvider& VeskTime::Provider() { return *CurrentProvider(); }

void VeskTime::SetProvider(std::shared_ptr<ITimeProvider> provider) {
    CurrentProvider() = provider ? std::move(provider) : std::make_shared<DeviceTimeProvider>();
}

UtcDateTime VeskTime::UTCNow() { return Provider().UTCNow(); }

engine::Task<> VeskTime::RequestUpdateTime() {
    // Held while its refresh runs, even when it is replaced meanwhile.
    std::shared_ptr<ITimeProvider> provider = CurrentProvider();
    co_await provider->RequestUpdateTime();
}

namespace {
// Outside the years 1..9999 the result wraps instead of being undefined.
std::int64_t WrappingAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
}  // namespace

// Shifts the zero point from 1970 to year 1: 1970-01-01 00:00:01 gives 621355968010000000.
std::int64_t VeskTime::Ticks(UtcDateTime time) { return WrappingAdd(time.time_since_epoch().count(), UnixEpochTicks); }

UtcDateTime VeskTime::FromTicks(std::int64_t ticks) {
    return UtcDateTime(TickDuration(WrappingAdd(ticks, -UnixEpochTicks)));
}

std::int64_t VeskTime::TicksToSec(std::int64_t ticks) { return ticks / SecToTicksConst; }

std::int64_t VeskTime::SecToTicks(std::int64_t sec) {
    // Unsigned multiplication wraps where the signed one would be undefined.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(sec) * static_cast<std::uint64_t>(SecToTicksConst));
}

std::string VeskTime::FormatTimeSpanSec(int sec) {
    // Widened first: the magnitude of INT_MIN does not fit an int.
    std::int64_t total = sec;
    const bool negative = total < 0;
    if (negative) total = -total;
    // Each remainder drops the larger units: 93784 gives 1 day, 2 hours, 3 minutes and 4 seconds,
    // printed as "1:2:03:04".
    const std::int64_t days = total / 86400;
    const std::int64_t hours = total % 86400 / 3600;
    const std::int64_t minutes = total % 3600 / 60;
    const std::int64_t seconds = total % 60;
    // Ample room: the longest result, for INT_MIN, is "-24855:3:14:08".
    char text[48];
    // 86399 still prints as "23:59:59", while 86400 becomes "1:0:00:00".
    if (days > 0)
        std::snprintf(text, sizeof text, "%s%lld:%lld:%02lld:%02lld", negative ? "-" : "", static_cast<long long>(days),
                      static_cast<long long>(hours), static_cast<long long>(minutes), static_cast<long long>(seconds));
    else
        std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", negative ? "-" : "", static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(seconds));
    return text;
}

}  // namespace VeskUtils
