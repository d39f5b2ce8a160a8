#pragma once
// The device's UTC clock. The clock itself is replaceable without the engine:
// headless runs and tests set `clock` to a deterministic one (a start time
// advanced by game time), so no logic reads the wall clock behind their back.
#include <functional>

#include "utils/ITimeProvider.h"

namespace VeskUtils {

class DeviceTimeProvider : public ITimeProvider {
public:
    // The device clock; empty means the system's real-time clock.
    static inline std::function<UtcDateTime()> clock;

    UtcDateTime UTCNow() override;
    // Nothing to refresh: done at once.
    engine::Task<> RequestUpdateTime() override;
};

}  // namespace VeskUtils
