/*
 * Runs coroutine tasks that start when called, wait on polled conditions, frames or game time, and
 * hand a result or an exception to whoever awaits them. Unlike routines, they are started without
 * an owning component. The tests step frames by hand and read the order from a list of steps. They
 * also fix what happens when a handle is dropped, when a failure goes unseen and when the engine
 * shuts down with tasks still waiting.
 */
#include "engine/sched/Task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sched/Routine.h"
#include "engine/sched/Scheduler.h"
#include "tests/engine/sched/FrameFixture.h"

namespace engine {
namespace {

// An advertising service stand-in: becomes ready when the test says so.
struct FakeService {
    // Set by the test between frames, so the next poll is the first to see it.
    bool ready = false;
    int polls = 0;
    bool IsReady() {
        ++polls;
        return ready;
    }
};

struct Guard {
    explicit Guard(int& live) : live(live) { ++live; }
    ~Guard() { --live; }
    int& live;
};

class TaskTest : public test::FrameFixture {
protected:
    std::vector<std::string> steps;
    FakeService service;
    int live = 0;
};

// The references are kept in the coroutine frame across the wait. Service and list are fixture
// members, which outlive the engine that TearDown destroys.
Task<int> WaitReady(FakeService& service, std::vector<std::string>& steps) {
    steps.push_back("asked");
    co_await WaitUntil([&] { return service.IsReady(); });
    steps.push_back("ready");
    co_return 42;
}

// The value given to co_return comes out of the co_await, so 42 turns into "shown 42".
Task<> ShowOffer(FakeService& service, std::vector<std::string>& steps) {
    const int placement = co_await WaitReady(service, steps);
    steps.push_back("shown " + std::to_string(placement));
}

TEST_F(TaskTest, TaskRunsAtOnceAndResumesOnAPolledCondition) {
    Task<> offer = ShowOffer(service, steps);
    EXPECT_EQ(steps, std::vector<std::string>{"asked"});
    EXPECT_FALSE(offer.IsDone());

    RunFrames(3);
    EXPECT_FALSE(offer.IsDone());
    EXPECT_EQ(service.polls, 4);  // at the co_await, then once per frame

    service.ready = true;
    RunFrames(1);
    // The awaiting task goes on in the same step as the awaited one ends.
    EXPECT_EQ(steps, (std::vector<std::string>{"asked", "ready", "shown 42"}));
    EXPECT_TRUE(offer.IsDone());
    EXPECT_FALSE(offer.IsFailed());
    EXPECT_EQ(Scheduler::Of(engine).GetTasks().WaitingCount(), 0u);
}

// Both tasks are done without a single frame, including the one that awaits another task: neither
// the true condition nor the finished inner task suspends.
TEST_F(TaskTest, TaskWithoutWaitsIsDoneWhenCalled) {
    service.ready = true;
    Task<int> ready = WaitReady(service, steps);
    EXPECT_TRUE(ready.IsDone());
    EXPECT_EQ(ready.Value(), 42);
    Task<> offer = ShowOffer(service, steps);
    EXPECT_TRUE(offer.IsDone());
}

Task<> Delays(std::vector<std::string>& steps, const Engine& engine) {
    co_await WaitNextFrame();
    steps.push_back("frame " + std::to_string(engine.Clock().FrameCount()));
    co_await WaitSeconds(0.5);
    steps.push_back("frame " + std::to_string(engine.Clock().FrameCount()));
}

TEST_F(TaskTest, TaskWaitsFramesAndGameTime) {
    Task<> delays = Delays(steps, engine);
    // The half second is counted from frame 1, so 30 frames later gives frame 31, well within 40.
    RunFrames(40);
    EXPECT_EQ(steps, (std::vector<std::string>{"frame 1", "frame 31"}));
    EXPECT_TRUE(delays.IsDone());
}

// Waits first, so the exception arises in a later step and not in the caller's own call.
Task<int> FailsAfterAFrame() {
    co_await WaitNextFrame();
    throw std::runtime_error("clock refused");
}

Task<> RequestTime(std::vector<std::string>& steps) {
    try {
        co_await FailsAfterAFrame();
        steps.push_back("not here");
    } catch (const std::runtime_error& e) {
        steps.push_back(std::string("caught ") + e.what());
    }
}

// Catches nothing, so the failure of the inner task becomes its own.
Task<> PassesFailureOn() { co_await FailsAfterAFrame(); }

TEST_F(TaskTest, FailureReachesTheAwaitingTask) {
    LogCapture log;
    Task<> caught = RequestTime(steps);
    Task<> passedOn = PassesFailureOn();
    RunFrames(2);

    EXPECT_EQ(steps, std::vector<std::string>{"caught clock refused"});
    EXPECT_TRUE(caught.IsDone());
    EXPECT_FALSE(caught.IsFailed());
    ASSERT_TRUE(passedOn.IsFailed());
    // Value() throws the stored exception again. A failure that was caught or looked at in this
    // way is not logged.
    EXPECT_THROW(passedOn.Value(), std::runtime_error);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TaskTest, FailureNoOneLooksAtIsLogged) {
    LogCapture log;
    // Without a handle nobody can ask about the failure, so it is logged as soon as it happens, in
    // frame 1.
    FailsAfterAFrame();  // dropped at once
    Task<int> kept = FailsAfterAFrame();
    RunFrames(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("clock refused"));

    // Overwriting the handle gives up the last chance to look at the failure, and that is when the
    // second error is logged.
    kept = Task<int>();
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// A dropped handle does not cancel the work: the task still finishes in frame 1.
TEST_F(TaskTest, TaskRunsOnWhenItsHandleIsDropped) {
    ShowOffer(service, steps);
    service.ready = true;
    RunFrames(1);
    EXPECT_EQ(steps.back(), "shown 42");
}

// The name is a string by value because the task runs on after the call, when a temporary made
// from a literal would be gone.
Task<int> Ready(FakeService& service, std::vector<std::string>& steps, std::string name) {
    co_await WaitUntil([&] { return service.IsReady(); });
    steps.push_back(name);
    co_return 1;
}

// Takes its own copy of the handle, so several tasks can await the same one.
Task<> Awaits(Task<int> task, std::vector<std::string>& steps, std::string name) {
    co_await task;
    steps.push_back(name);
}

TEST_F(TaskTest, SeveralTasksAwaitOneInTheOrderTheyBeganTo) {
    Task<int> shared = Ready(service, steps, "shared");
    Awaits(shared, steps, "first");
    Awaits(shared, steps, "second");
    service.ready = true;
    RunFrames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"shared", "first", "second"}));
}

// The same co_await works on a task inside a Routine, though the two kinds are stepped at
// different points of the frame.
Routine RoutineAwaitsTask(Task<int> task, std::vector<std::string>& steps) {
    co_await task;
    steps.push_back("routine resumed");
}

TEST_F(TaskTest, RoutineWaitsOnATask) {
    auto& host = MakeObject("Menu").AddComponent<test::FrameHook>();
    Task<int> ready = WaitReady(service, steps);
    StartRoutine(host, RoutineAwaitsTask(ready, steps));
    RunFrames(2);
    EXPECT_EQ(steps.back(), "asked");
    service.ready = true;
    RunFrames(1);
    // Tasks step after routines, so the routine sees the task done a frame later.
    EXPECT_EQ(steps.back(), "ready");
    RunFrames(1);
    EXPECT_EQ(steps.back(), "routine resumed");
}

// The condition never holds, so co_return is not reached and the Guard goes only with the frame.
Task<int> Endless(int& live) {
    Guard guard(live);
    co_await WaitUntil([] { return false; });
    co_return 0;
}

Task<> AwaitsEndless(int& live) {
    Guard guard(live);
    co_await Endless(live);
}

TEST_F(TaskTest, EngineShutdownReleasesWaitingTasksAndTheirAwaiters) {
    {
        Engine shortLived;
        Task<> outer = AwaitsEndless(live);
        // One Guard belongs to the outer task and one to the task it awaits.
        EXPECT_EQ(live, 2);
        shortLived.RunFrame(kFrame);
        EXPECT_EQ(live, 2);
    }
    // The outer handle is destroyed before the engine, as locals go in reverse order, so it is the
    // shutdown that must free both waiting frames.
    EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace engine
