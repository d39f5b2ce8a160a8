/*
 * Checks the order inside one scheduling step by chaining four kinds of work that all come due in
 * the same frame. The timer sets a flag the routine waits for, the routine sets one the task waits
 * for, and each appends its name to a shared list.
 */
#include "engine/sched/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sched/Routine.h"
#include "engine/sched/Task.h"
#include "engine/sched/Timers.h"
#include "engine/sched/Tweens.h"
#include "tests/engine/sched/FrameFixture.h"

namespace engine {
namespace {

class SchedulerTest : public test::FrameFixture {
protected:
    std::vector<std::string> order;
    bool timerFired = false;
    bool routineRan = false;
};

Routine AfterTimer(const bool& timerFired, bool& routineRan, std::vector<std::string>& order) {
    co_await WaitUntil([&] { return timerFired; });
    order.push_back("routine");
    routineRan = true;
}

Task<> AfterRoutine(const bool& routineRan, std::vector<std::string>& order) {
    co_await WaitUntil([&] { return routineRan; });
    order.push_back("task");
}

// Within frame step 5: timers, then routines, then tasks, then tweens, so
// each can release the next in the same frame.
TEST_F(SchedulerTest, StepRunsTimersRoutinesTasksThenTweens) {
    // Work is set up in the reverse of the expected order, so the result cannot come from the
    // order of registration.
    auto& host = MakeObject().AddComponent<test::FrameHook>();
    Tweens::MoveLocal(host.GetTransform(), {1, 0, 0}, 0.1f).OnComplete([&] { order.push_back("tween"); });
    Task<> task = AfterRoutine(routineRan, order);
    StartRoutine(host, AfterTimer(timerFired, routineRan, order));
    Timers::After(0.1, [&] {
        order.push_back("timer");
        timerFired = true;
    });

    // 0.1 s is six frames at 60 per second, so five must leave the list empty and the sixth must
    // complete the whole chain.
    RunFrames(5);
    EXPECT_TRUE(order.empty());
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "routine", "task", "tween"}));
}

}  // namespace
}  // namespace engine
