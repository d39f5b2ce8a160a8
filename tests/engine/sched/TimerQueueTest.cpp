/*
 * Checks when timer callbacks run by stepping an engine frame by frame and comparing the recorded
 * frame and tick numbers with the expected ones. Timers are started through the static Timers
 * calls, and the callbacks note the frame number at the moment they run. With steps of kFrame a
 * due time in seconds becomes a frame number, so 0.5 s is frame 30; two tests use longer frames to
 * pass several due times in one step. The rest covers how timers are disposed of, end with an
 * object, start other timers or throw.
 */
#include "engine/sched/TimerQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sched/Scheduler.h"
#include "engine/sched/Timers.h"
#include "tests/engine/sched/FrameFixture.h"

namespace engine {
namespace {

class TimerQueueTest : public test::FrameFixture {
protected:
    // Frame number of every call, with the tick number for repeating timers.
    struct Call {
        long long frame;
        long long tick;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;

    std::function<void()> RecordOnce() {
        return [this] { calls.push_back({Frame(), -1}); };
    }
    std::function<void(long long)> RecordTicks() {
        return [this](long long tick) { calls.push_back({Frame(), tick}); };
    }
};

TEST_F(TimerQueueTest, OneShotFiresOnceAfterItsDueTime) {
    // 1.4 s at 60 frames per second is 84 frames: frame 83 must still be silent, and the frames
    // after 84 must add no second call.
    TimerHandle lock = Timers::After(1.4, RecordOnce());

    RunFrames(83);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(lock.IsActive());

    RunFrames(10);
    EXPECT_EQ(calls, (std::vector<Call>{{84, -1}}));
    EXPECT_FALSE(lock.IsActive());
}

TEST_F(TimerQueueTest, OneShotDueFrame) {
    struct Case {
        double due;
        int framesBeforeStart;
        long long expectedFrame;
    };
    // The due time counts from the start call, so 0.5 s started after 10 frames gives frame 40.
    // 0.51 s is 30.6 frames and therefore waits for frame 31.
    const Case cases[] = {
        {0, 0, 1},        // never inside the start call: the next frame
        {0, 5, 6},
        {1.0 / 60, 0, 1},
        {0.5, 0, 30},     // 30 frames of 1/60 s reach 0.5 s despite float rounding
        {0.5, 10, 40},
        {0.51, 0, 31},
    };
    for (const Case& c : cases) {
        Engine fresh;
        std::vector<long long> fired;
        for (int i = 0; i < c.framesBeforeStart; ++i) fresh.RunFrame(kFrame);
        // Only fresh runs frames, so the timer must land in the newest engine although the
        // fixture's own engine is still alive.
        Timers::After(c.due, [&] { fired.push_back(fresh.Clock().FrameCount()); });
        for (int i = 0; i < 60; ++i) fresh.RunFrame(kFrame);
        EXPECT_EQ(fired, std::vector<long long>{c.expectedFrame}) << "due " << c.due << " after "
                                                                   << c.framesBeforeStart << " frames";
    }
}

TEST_F(TimerQueueTest, DueTimeZeroStartedInsideAFrameFiresInTheNextFrame) {
    auto& hook = MakeObject().AddComponent<test::FrameHook>();
    hook.onFrame = [&] {
        // Frame 3 is already under way here, so even a due time of 0 must wait for frame 4.
        if (Frame() == 3) Timers::After(0, RecordOnce());
    };
    RunFrames(5);
    EXPECT_EQ(calls, (std::vector<Call>{{4, -1}}));
}

TEST_F(TimerQueueTest, RepeatingTicksAreNumberedFromZero) {
    struct Case {
        double due;
        double period;
        std::vector<Call> expected;
    };
    const Case cases[] = {
        // Due time 0: tick 0 comes inside Every(), before any frame (frame 0).
        {0, 0.5, {{0, 0}, {30, 1}, {60, 2}, {90, 3}}},
        {0.5, 0.5, {{30, 0}, {60, 1}, {90, 2}}},
        {0.25, 1, {{15, 0}, {75, 1}}},
        // A period of 0 or less: every frame after the first tick.
        {0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    };
    for (const Case& c : cases) {
        Engine fresh;
        calls.clear();
        std::vector<Call> got;
        Timers::Every(c.due, c.period, [&](long long tick) { got.push_back({fresh.Clock().FrameCount(), tick}); });
        // 100 frames are about 1.67 s, enough for a tick at frame 90 but not for one at frame 120.
        const int frames = c.period > 0 ? 100 : 3;
        for (int i = 0; i < frames; ++i) fresh.RunFrame(kFrame);
        EXPECT_EQ(got, c.expected) << "due " << c.due << " period " << c.period;
    }
}

TEST_F(TimerQueueTest, RepeatingTicksAtMostOncePerFrameAndKeepsItsGrid) {
    // Tick numbers count calls, not grid points: the long frame yields only tick 0, and the next
    // call is tick 1. The next due time stays on the grid at 0.4; counted from the late call it
    // would be 0.45, and the frame ending at 0.41 would stay silent.
    Timers::Every(0.1, 0.1, RecordTicks());
    engine.RunFrame(0.35f);  // passes the points 0.1, 0.2 and 0.3
    engine.RunFrame(0.01f);  // 0.36: nothing due
    engine.RunFrame(0.05f);  // 0.41: the point 0.4
    EXPECT_EQ(calls, (std::vector<Call>{{1, 0}, {3, 1}}));
}

TEST_F(TimerQueueTest, PerFrameTimerTicksFromTheNextFrame) {
    TimerHandle handle = Timers::EveryFrame(RecordTicks());
    EXPECT_TRUE(calls.empty());
    RunFrames(3);
    handle.Dispose();
    RunFrames(2);
    EXPECT_EQ(calls, (std::vector<Call>{{1, 0}, {2, 1}, {3, 2}}));
}

TEST_F(TimerQueueTest, DisposedTimerNeverFires) {
    TimerHandle once = Timers::After(0.5, RecordOnce());
    TimerHandle repeating = Timers::Every(0.5, 0.5, RecordTicks());
    TimerHandle perFrame = Timers::EveryFrame(RecordTicks());
    RunFrames(10);
    // Drops the 10 ticks of the per-frame timer; the other two are due only at frame 30.
    calls.clear();
    once.Dispose();
    repeating.Dispose();
    perFrame.Dispose();

    RunFrames(100);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(once.IsActive());
    EXPECT_FALSE(repeating.IsActive());
    EXPECT_EQ(Scheduler::Of(engine).GetTimers().Count(), 0u);
}

TEST_F(TimerQueueTest, DisposeInsideItsOwnCallbackStopsTheTicks) {
    // Declared apart from its assignment because the callback refers to it, and tick 0 runs inside
    // Every() before the handle is assigned. Tick 2 comes at about frame 12, when the handle is
    // set.
    TimerHandle handle;
    handle = Timers::Every(0, 0.1, [&](long long tick) {
        calls.push_back({Frame(), tick});
        if (tick == 2) handle.Dispose();
    });
    RunFrames(60);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back().tick, 2);
}

TEST_F(TimerQueueTest, TimerTiedToAnObjectEndsWithIt) {
    SceneObject& conveyor = MakeObject("Conveyor");
    TimerHandle once = Timers::After(0.5, RecordOnce(), conveyor.SelfRef());
    TimerHandle repeating = Timers::Every(0, 0.1, RecordTicks(), conveyor.SelfRef());
    TimerHandle perFrame = Timers::EveryFrame(RecordTicks(), conveyor.SelfRef());
    RunFrames(10);
    conveyor.Destroy();
    RunFrames(1);  // destruction takes effect at the end of this frame
    const std::size_t before = calls.size();

    RunFrames(60);
    EXPECT_EQ(calls.size(), before);
    EXPECT_FALSE(once.IsActive());
    EXPECT_FALSE(repeating.IsActive());
    EXPECT_FALSE(perFrame.IsActive());
}

TEST_F(TimerQueueTest, TimerTiedToAnAlreadyDestroyedObjectNeverFires) {
    SceneObject& gone = MakeObject("Gone");
    Ref<SceneObject> stale = gone.SelfRef();
    gone.Destroy();
    RunFrames(1);

    TimerHandle handle = Timers::After(0, RecordOnce(), stale);
    // With a live object this would tick at once inside Every(), so the stale reference has to be
    // noticed before that first tick.
    Timers::Every(0, 1, RecordTicks(), stale);
    RunFrames(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TimerQueueTest, TimersDueInOneFrameFireInDueOrderThenStartOrder) {
    std::vector<std::string> order;
    Timers::After(0.3, [&] { order.push_back("late"); });
    Timers::After(0.1, [&] { order.push_back("early"); });
    Timers::After(0.1, [&] { order.push_back("early, second"); });
    Timers::EveryFrame([&](long long) { order.push_back("per frame"); });
    // One frame of 0.5 s passes all the due times. The 0.3 s timer was started first and still
    // fires after both 0.1 s timers, and the per-frame timer comes last.
    engine.RunFrame(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "early, second", "late", "per frame"}));
}

TEST_F(TimerQueueTest, TimerStartedByATimerWaitsForALaterFrame) {
    Timers::After(0.1, [&] {
        calls.push_back({Frame(), -1});
        // Due at once, but held back to frame 7; otherwise a timer that restarts itself with 0
        // could keep one frame from ever ending.
        Timers::After(0, RecordOnce());
    });
    RunFrames(10);
    EXPECT_EQ(calls, (std::vector<Call>{{6, -1}, {7, -1}}));
}

TEST_F(TimerQueueTest, ThrowingCallbackIsLoggedAndOthersStillFire) {
    LogCapture log;
    Timers::After(0, [] { throw std::runtime_error("broken switch"); });
    // Same due time but started later, so it comes after the throwing callback in the same frame.
    Timers::After(0, RecordOnce());
    RunFrames(1);
    EXPECT_TRUE(log.Contains("broken switch"));
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace engine
