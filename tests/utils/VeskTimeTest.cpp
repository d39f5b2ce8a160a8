// The time service: ticks, their conversions, the countdown format and the
// replaceable provider.
#include "utils/VeskTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <stdexcept>

#include "engine/core/Engine.h"

#include "utils/DeviceTimeProvider.h"

namespace {

using VeskUtils::VeskTime;

// The provider set through SetProvider is shared by the whole process, so TearDown puts the
// default back after every test. Without it a fixed clock or a scripted provider from one test
// would still answer in the next. GoogleTest runs TearDown even when an ASSERT has ended the test
// early.
class VeskTimeTest : public ::testing::Test {
protected:
    void TearDown() override {
        VeskTime::SetProvider(nullptr);
    }
};

// The negative cases tell truncation from rounding down: -9'999'999 ticks are 0 seconds, where
// rounding down would give -1. The two limits check that the sign needs no negation, which
// INT64_MIN could not survive.
TEST_F(VeskTimeTest, TicksToSecTruncatesTowardZero) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {9'999'999, 0}, {10'000'000, 1}, {19'999'999, 1}, {-19'999'999, -1}, {-9'999'999, 0},
        {INT64_MAX, 922'337'203'685}, {INT64_MIN, -922'337'203'685},
    };
    for (const auto& [ticks, seconds] : cases) EXPECT_EQ(VeskTime::TicksToSec(ticks), seconds) << ticks;
}

TEST_F(VeskTimeTest, SecToTicksMultipliesAndWraps) {
    EXPECT_EQ(VeskTime::SecToTicks(3), 30'000'000);
    EXPECT_EQ(VeskTime::SecToTicks(-2), -20'000'000);
    // This is the largest whole number of seconds whose ticks still fit, since INT64_MAX is
    // 9'223'372'036'854'775'807.
    EXPECT_EQ(VeskTime::SecToTicks(922'337'203'685), 9'223'372'036'850'000'000);
    // One second more wraps past the top, as 64-bit arithmetic does.
    EXPECT_EQ(VeskTime::SecToTicks(922'337'203'686), -9'223'372'036'849'551'616);
}

// Days appear only from 86'400 seconds on, and hours are never padded, while minutes and seconds
// take two digits: 90'061 is 86'400 + 3'600 + 60 + 1, so "1:1:01:01". INT_MIN has no positive
// counterpart in an int, so its case fails if the sign is dropped before widening.
TEST_F(VeskTimeTest, FormatTimeSpanSecIsTheShortGeneralFormat) {
    const std::pair<int, const char*> cases[] = {
        {0, "0:00:00"},          {59, "0:00:59"},        {100, "0:01:40"},           {3'600, "1:00:00"},
        {86'399, "23:59:59"},    {86'400, "1:0:00:00"},  {90'061, "1:1:01:01"},      {-5, "-0:00:05"},
        {-90'061, "-1:1:01:01"}, {INT_MAX, "24855:3:14:07"}, {INT_MIN, "-24855:3:14:08"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(VeskTime::FormatTimeSpanSec(seconds), text) << seconds;
}

TEST_F(VeskTimeTest, TicksCountFromTheFirstDayOfYearOne) {
    using namespace std::chrono;
    EXPECT_EQ(VeskTime::Ticks(VeskUtils::UtcDateTime(sys_days(year(1) / January / 1))), 0);
    EXPECT_EQ(VeskTime::Ticks(VeskUtils::UtcDateTime(sys_days(year(1970) / January / 1))), VeskTime::UnixEpochTicks);
    // The 7 extra ticks are 700 nanoseconds, so a conversion that went through microseconds or
    // whole seconds would lose them and fail the round trip.
    const VeskUtils::UtcDateTime moment = sys_days(year(2026) / March / 14) + hours(9) + VeskUtils::TickDuration(7);
    EXPECT_EQ(VeskTime::FromTicks(VeskTime::Ticks(moment)), moment);
}

// A server clock stand-in: its refresh waits until the test answers it.
struct ScriptedProvider : VeskUtils::ITimeProvider {
    VeskUtils::UtcDateTime UTCNow() override { return now; }
    engine::Task<> RequestUpdateTime() override {
        // The condition reads this provider each time it is checked, so the provider must outlive
        // the pending task.
        co_await engine::WaitUntil([this] { return answered; });
        // The exception is what turns the awaited task into a failed one.
        if (!reachable) throw std::runtime_error("server unreachable");
    }
    VeskUtils::UtcDateTime now{};
    bool answered = false;
    bool reachable = true;
};

TEST_F(VeskTimeTest, ReplacingTheProviderChangesEveryLaterReading) {
    VeskTime::SetProvider(std::make_shared<VeskUtils::DeviceTimeProvider>([] { return VeskTime::FromTicks(5); }));
    EXPECT_EQ(VeskTime::Ticks(VeskTime::UTCNow()), 5);

    auto provider = std::make_shared<ScriptedProvider>();
    provider->now = VeskTime::FromTicks(42);
    VeskTime::SetProvider(provider);
    EXPECT_EQ(VeskTime::Ticks(VeskTime::UTCNow()), 42);
    // Comparing addresses shows that the very object handed in is in use, so later changes to it
    // are seen.
    EXPECT_EQ(&VeskTime::Provider(), provider.get());

    // None restores the device's real-time clock.
    VeskTime::SetProvider(nullptr);
    EXPECT_NE(dynamic_cast<VeskUtils::DeviceTimeProvider*>(&VeskTime::Provider()), nullptr);
    const auto now = std::chrono::time_point_cast<VeskUtils::TickDuration>(std::chrono::system_clock::now());
    // The two clocks are read at different moments, so the check allows a gap instead of asking
    // for equality.
    EXPECT_LE(std::chrono::abs(VeskTime::UTCNow() - now), std::chrono::seconds(60));
}

// No engine exists here and no frame runs, so the task has to be finished already when the call
// returns.
TEST_F(VeskTimeTest, DeviceProviderUpdatesAtOnce) {
    engine::Task<> update = VeskTime::RequestUpdateTime();
    EXPECT_TRUE(update.IsDone());
    EXPECT_FALSE(update.IsFailed());
}

TEST_F(VeskTimeTest, RequestUpdateTimeEndsAsTheProvidersTaskDoes) {
    engine::Engine engine;
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable);
        auto owned = std::make_shared<ScriptedProvider>();
        // The reference is taken before the pointer is moved away. Once the provider is replaced
        // below, the test owns nothing of it, so setting answered relies on the unfinished refresh
        // keeping it alive.
        ScriptedProvider& provider = *owned;
        provider.reachable = reachable;
        VeskTime::SetProvider(std::move(owned));

        engine::Task<> update = VeskTime::RequestUpdateTime();
        engine.RunFrame(1.0f / 60);
        EXPECT_FALSE(update.IsDone());
        // Replaced while it refreshes: the refresh still runs to its end.
        VeskTime::SetProvider(nullptr);
        provider.answered = true;
        engine.RunFrame(1.0f / 60);

        // This is an ASSERT because asking whether the task failed says something only once it has
        // ended.
        ASSERT_TRUE(update.IsDone());
        EXPECT_EQ(update.IsFailed(), !reachable);
    }
}

}  // namespace
