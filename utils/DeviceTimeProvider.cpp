/*
 * Asks the replaceable clock when one is set, otherwise the system clock.
 */
#include "utils/DeviceTimeProvider.h"

namespace VeskUtils {

UtcDateTime DeviceTimeProvider::UTCNow() {
    if (clock) return clock();
    // The system clock may count finer than 100 ns, hence the explicit, truncating cast.
    return std::chrono::time_point_cast<TickDuration>(std::chrono::system_clock::now());
}

engine::Task<> DeviceTimeProvider::RequestUpdateTime() { co_return; }

}  // namespace VeskUtils
