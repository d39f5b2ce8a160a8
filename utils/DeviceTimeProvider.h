#pragma once
// The device's UTC clock: the system's real-time clock, or the clock it is
// made with. Headless runs and tests install one made with a deterministic
// clock (a start time advanced by game time) as VeskTime's provider, so no
// logic reads the wall clock behind their back.
#include <functional>
#include <utility>

#include "utils/ITimeProvider.h"

namespace VeskUtils {

class DeviceTimeProvider : public ITimeProvider {
public:
    // Empty: the system's real-time clock.
    explicit DeviceTimeProvider(std::function<UtcDateTime()> clock = {}) : clock(std::move(clock)) {}

    UtcDateTime UTCNow() override;
    // Nothing to refresh: done at once.
    engine::Task<> RequestUpdateTime() override;

private:
    std::function<UtcDateTime()> clock;
};

}  // namespace VeskUtils
