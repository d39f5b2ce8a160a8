/*
 * Starts coroutine routines on a component, steps the engine by hand at 60 frames per second and
 * compares what they did, and in which frame, with a worked-out schedule. Starting a routine runs
 * its body up to the first wait that suspends; after that the scheduling step of a later frame
 * resumes it. Routine bodies write to a Trace, and a Guard local in some of them shows whether
 * their coroutine frame was released. Cases that need a clock at zero build their own Engine and
 * Trace instead of using the fixture's.
 */
#include "engine/sched/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sched/RoutineRunner.h"
#include "engine/sched/Scheduler.h"
#include "engine/sched/Timers.h"
#include "tests/engine/sched/FrameFixture.h"

namespace engine {
namespace {

// What a routine did and in which frame.
struct Trace {
    // The fixture creates its trace without an engine and fills the pointer in SetUp. Step reads
    // the clock through it, so it must be set before the first step.
    explicit Trace(const Engine* engine = nullptr) : engine(engine) {}

    const Engine* engine;
    std::vector<std::pair<std::string, long long>> steps;

    void Step(const std::string& what) { steps.emplace_back(what, engine->Clock().FrameCount()); }
    std::vector<std::string> What() const {
        std::vector<std::string> names;
        for (const auto& step : steps) names.push_back(step.first);
        return names;
    }
    // Gives the first frame with that name, so repeated steps such as "tick" report their earliest
    // one. The result -1 means it never happened, while 0 means it ran before the first RunFrame.
    long long FrameOf(const std::string& what) const {
        for (const auto& step : steps)
            if (step.first == what) return step.second;
        return -1;
    }
};

// Counts live instances: shows when a routine's frame is released.
struct Guard {
    // Held as a local of a coroutine, it counts from the point where the body reaches it until the
    // body ends or its suspended frame is destroyed.
    explicit Guard(int& live) : live(live) { ++live; }
    ~Guard() { --live; }
    int& live;
};

// Asked once per frame whether to keep waiting, like a command's result.
struct Countdown {
    // How many more times the answer is yes. With 1, the first ask returns true and leaves 0, and
    // the second returns false, so asked ends at 2.
    int left;
    int asked = 0;
    bool KeepWaiting() {
        ++asked;
        return left-- > 0;
    }
};

// The object and host references point into the fixture's engine, so they are valid only until
// TearDown destroys it.
class RoutineTest : public test::FrameFixture {
protected:
    void SetUp() override { trace.engine = &engine; }

    RoutineRunner& Runner() { return Scheduler::Of(engine).GetRoutines(); }

    Trace trace;
    // Live locals of routines run on the fixture's engine.
    int live = 0;
    // The name matters: the log tests look for "Door" to check that a message tells which object
    // the routine belonged to.
    SceneObject& object = MakeObject("Door");
    test::FrameHook& host = object.AddComponent<test::FrameHook>();
};

// Started in frame 0, it resumes in frame 1, and its second is counted from there: 60 more frames
// make 61.
Routine OpenDoor(Trace& trace) {
    trace.Step("start");
    co_await WaitNextFrame();
    trace.Step("next frame");
    co_await WaitSeconds(1);
    trace.Step("one second later");
}

TEST_F(RoutineTest, BodyRunsInsideStartUpToItsFirstWait) {
    RoutineHandle opening = StartRoutine(host, OpenDoor(trace));
    EXPECT_EQ(trace.What(), std::vector<std::string>{"start"});
    EXPECT_TRUE(opening.IsRunning());

    RunFrames(61);
    EXPECT_EQ(trace.What(), (std::vector<std::string>{"start", "next frame", "one second later"}));
    EXPECT_EQ(trace.FrameOf("next frame"), 1);
    EXPECT_EQ(trace.FrameOf("one second later"), 61);
    EXPECT_FALSE(opening.IsRunning());
    EXPECT_EQ(Runner().Count(), 0u);
}

// Its parameters are references or plain numbers, so the Trace must outlive the wait.
Routine WaitThenMark(Trace& trace, double seconds) {
    co_await WaitSeconds(seconds);
    trace.Step("resumed");
}

TEST_F(RoutineTest, SecondsWaitResumesInTheFirstFrameAtItsEnd) {
    struct Case {
        double seconds;
        long long expectedFrame;
    };
    // A wait of zero still gives up the frame and resumes in frame 1. Otherwise the time is
    // rounded up to whole frames: 1.4 s is 84 frames, while 1.41 s is 84.6 and so resumes in frame
    // 85.
    const Case cases[] = {{0, 1}, {1.0 / 60, 1}, {0.5, 30}, {1.4, 84}, {1.41, 85}};
    for (const Case& c : cases) {
        // A new engine per case starts the clock at zero, so the expected numbers are plain frame
        // counts.
        Engine fresh;
        Trace local{&fresh};
        auto& owner = fresh.CreateObject("Owner").AddComponent<test::FrameHook>();
        StartRoutine(owner, WaitThenMark(local, c.seconds));
        // 90 frames cover the longest case, which ends in frame 85.
        for (int i = 0; i < 90; ++i) fresh.RunFrame(kFrame);
        EXPECT_EQ(local.FrameOf("resumed"), c.expectedFrame) << c.seconds << " s";
    }
}

// The inner routine is started from within the routines' own turn, while the runner is resuming
// this one.
Routine StartsAnother(test::FrameHook& owner, Trace& trace) {
    co_await WaitNextFrame();
    StartRoutine(owner, OpenDoor(trace));
}

// Routines started inside the scheduling step, before or during the
// routines' turn, still wait for a later frame.
TEST_F(RoutineTest, RoutineStartedDuringSchedulingWaitsForALaterFrame) {
    // Timers run before routines in the step. The timer case therefore adds a routine ahead of the
    // routines' turn, and the other case adds one in the middle of it.
    for (bool fromTimer : {true, false}) {
        Engine fresh;
        Trace local{&fresh};
        auto& owner = fresh.CreateObject("Owner").AddComponent<test::FrameHook>();
        if (fromTimer)
            Timers::After(0, [&] { StartRoutine(owner, OpenDoor(local)); });
        else
            StartRoutine(owner, StartsAnother(owner, local));
        fresh.RunFrame(kFrame);
        // The body still begins at once, inside frame 1. Its next-frame wait must not be satisfied
        // by the turn that is under way, so that step is missing until frame 2.
        EXPECT_EQ(local.FrameOf("start"), 1) << fromTimer;
        EXPECT_EQ(local.FrameOf("next frame"), -1) << fromTimer;
        fresh.RunFrame(kFrame);
        EXPECT_EQ(local.FrameOf("next frame"), 2) << fromTimer;
    }
}

// The predicate reads the flag and writes the count through references, so both variables must
// live as long as the wait does.
Routine WaitForFlag(Trace& trace, const bool& flag, int& polls) {
    co_await WaitUntil([&] {
        ++polls;
        return flag;
    });
    trace.Step("flag");
}

TEST_F(RoutineTest, PredicateWaitResumesInTheFirstFrameItHolds) {
    bool flag = false;
    int polls = 0;
    host.onFrame = [&] { flag = Frame() >= 5; };  // set in frame 5, before scheduling
    StartRoutine(host, WaitForFlag(trace, flag, polls));
    EXPECT_EQ(polls, 1);  // asked once at the co_await

    // Three frames more than needed: the count stays at 6 because a wait that has ended is no
    // longer polled.
    RunFrames(8);
    EXPECT_EQ(trace.FrameOf("flag"), 5);
    EXPECT_EQ(polls, 6);  // and once in each of frames 1 to 5
}

// No frame is run here, so a step recorded in frame 0 proves that the body went straight through
// the co_await.
TEST_F(RoutineTest, PredicateThatAlreadyHoldsDoesNotSuspend) {
    const bool flag = true;
    int polls = 0;
    StartRoutine(host, WaitForFlag(trace, flag, polls));
    EXPECT_EQ(trace.FrameOf("flag"), 0);
    EXPECT_EQ(polls, 1);
}

// Waits on the caller's own object, which must outlive the wait. The test reads the number of asks
// from that same object.
Routine WaitOnCountdown(Trace& trace, Countdown& countdown) {
    co_await countdown;
    trace.Step("counted down");
}

// The pointer is taken by value, so the coroutine frame owns a share of the Waitable.
Routine WaitOnShared(Trace& trace, std::shared_ptr<Countdown> countdown) {
    co_await countdown;
    trace.Step("counted down");
}

TEST_F(RoutineTest, WaitableIsAskedOncePerFrameWhetherToKeepWaiting) {
    struct Case {
        int keepWaitingFor;
        long long expectedFrame;
        int expectedAsks;
    };
    // Asked at the co_await, then once per frame; a Waitable that is done
    // at once does not hold the routine up.
    const Case cases[] = {{0, 0, 1}, {1, 1, 2}, {3, 3, 4}};
    for (const Case& c : cases) {
        Engine fresh;
        Trace local{&fresh};
        auto& owner = fresh.CreateObject("Owner").AddComponent<test::FrameHook>();
        Countdown countdown{c.keepWaitingFor};
        StartRoutine(owner, WaitOnCountdown(local, countdown));
        for (int i = 0; i < 6; ++i) fresh.RunFrame(kFrame);
        EXPECT_EQ(local.FrameOf("counted down"), c.expectedFrame) << c.keepWaitingFor;
        EXPECT_EQ(countdown.asked, c.expectedAsks) << c.keepWaitingFor;
    }
}

TEST_F(RoutineTest, SharedWaitableIsKeptAliveWhileWaitedOn) {
    auto countdown = std::make_shared<Countdown>(Countdown{2});
    std::weak_ptr<Countdown> watch = countdown;
    // Moving the pointer leaves the test with only the weak one, so whatever keeps the object
    // alive from here on is on the routine's side.
    StartRoutine(host, WaitOnShared(trace, std::move(countdown)));
    EXPECT_FALSE(watch.expired());
    // With 2 to count down, the routine resumes and ends in frame 2, and its share goes with it.
    RunFrames(3);
    EXPECT_EQ(trace.FrameOf("counted down"), 2);
    EXPECT_TRUE(watch.expired());
}

// The loop has no exit, so the Guard can go only when the suspended frame is destroyed from
// outside.
Routine Forever(Trace& trace, int& live) {
    Guard guard(live);
    for (;;) {
        co_await WaitNextFrame();
        trace.Step("tick");
    }
}

TEST_F(RoutineTest, RoutineEndsWithItsObject) {
    enum class End { DestroyObject, DeactivateObject, DeactivateParent, DestroyComponent, Stop };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {{"destroy object", End::DestroyObject},
                          {"deactivate object", End::DeactivateObject},
                          {"deactivate parent", End::DeactivateParent},
                          {"destroy component", End::DestroyComponent},
                          {"stop through handle", End::Stop}};
    for (const Case& c : cases) {
        // Declared before the engine because the Guard's destructor writes to it, and an engine
        // that goes away with a waiting routine would still need it.
        int live = 0;
        Engine fresh;
        Trace local{&fresh};
        SceneObject& parent = fresh.CreateObject("Parent");
        SceneObject& child = fresh.CreateObject("Child", &parent);
        auto& owner = child.AddComponent<test::FrameHook>();
        RoutineHandle handle = StartRoutine(owner, Forever(local, live));
        for (int i = 0; i < 3; ++i) fresh.RunFrame(kFrame);
        // Ticks come in frames 1 to 3. There is none at the start, since the loop waits before it
        // records.
        ASSERT_EQ(local.steps.size(), 3u) << c.name;

        // Deactivation and Stop() end the routine before frame 4. Deactivating the parent has to
        // reach a routine owned by a component on the child.
        switch (c.end) {
            case End::DestroyObject: child.Destroy(); break;
            case End::DeactivateObject: child.SetActive(false); break;
            case End::DeactivateParent: parent.SetActive(false); break;
            case End::DestroyComponent: fresh.Destroy(owner); break;
            case End::Stop: handle.Stop(); break;
        }
        for (int i = 0; i < 3; ++i) fresh.RunFrame(kFrame);

        // A deferred destruction lets the routine run in that frame's step.
        const std::size_t expected = c.end == End::DestroyObject || c.end == End::DestroyComponent ? 4 : 3;
        EXPECT_EQ(local.steps.size(), expected) << c.name;
        EXPECT_FALSE(handle.IsRunning()) << c.name;
        EXPECT_EQ(live, 0) << c.name << ": the frame was not released";
        EXPECT_EQ(Scheduler::Of(fresh).GetRoutines().Count(), 0u) << c.name;
    }
}

// The routine depends on the object being active, not on the component being enabled: the same
// three frames give three ticks here, whereas deactivating the object ends it.
TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItRunning) {
    StartRoutine(host, Forever(trace, live));
    host.SetEnabled(false);
    RunFrames(3);
    EXPECT_EQ(trace.steps.size(), 3u);
}

// Not even the part before the first wait runs. The caller gets back a handle that is not running,
// and one warning names the object.
TEST_F(RoutineTest, StartOnAnInactiveObjectRunsNothing) {
    LogCapture log;
    object.SetActive(false);
    RoutineHandle handle = StartRoutine(host, OpenDoor(trace));
    EXPECT_TRUE(trace.steps.empty());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Door"));
}

// The handle comes by reference because it is assigned only after StartRoutine returns, and by
// then the body has already run to its first wait. Stop() must therefore come after that wait.
Routine StopsItself(Trace& trace, RoutineHandle& self) {
    trace.Step("before");
    co_await WaitNextFrame();
    // A running body cannot be cut off halfway, so the code up to the next co_await still runs.
    self.Stop();
    trace.Step("rest of the step");
    co_await WaitNextFrame();
    trace.Step("never");
}

TEST_F(RoutineTest, StopFromInsideEndsAtTheNextWait) {
    RoutineHandle self;
    self = StartRoutine(host, StopsItself(trace, self));
    RunFrames(3);
    EXPECT_EQ(trace.What(), (std::vector<std::string>{"before", "rest of the step"}));
    EXPECT_FALSE(self.IsRunning());
}

// With frames at 0 the loop body is skipped and the routine ends without suspending.
Routine Child(Trace& trace, int frames, int& live) {
    Guard guard(live);
    trace.Step("child start");
    for (int i = 0; i < frames; ++i) co_await WaitNextFrame();
    trace.Step("child end");
}

// Awaiting a Routine directly runs it inside this one, without StartRoutine. The second child has
// no waits, so everything after the first child ends happens in a single frame.
Routine CallsChild(Trace& trace, int& live) {
    trace.Step("parent start");
    co_await Child(trace, 2, live);
    trace.Step("parent after child");
    co_await Child(trace, 0, live);
    trace.Step("parent end");
}

TEST_F(RoutineTest, CalledRoutineRunsAsPartOfTheCaller) {
    StartRoutine(host, CallsChild(trace, live));
    EXPECT_EQ(trace.What(), (std::vector<std::string>{"parent start", "child start"}));

    // The first child waits through frames 1 and 2, so the last five steps fall in frame 2 and the
    // third frame adds nothing.
    RunFrames(3);
    EXPECT_EQ(trace.What(), (std::vector<std::string>{"parent start", "child start", "child end",
                                                      "parent after child", "child start", "child end",
                                                      "parent end"}));
    // The caller goes on in the frame the called routine ends.
    EXPECT_EQ(trace.FrameOf("parent after child"), 2);
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, StoppingTheCallerEndsTheCalledRoutine) {
    RoutineHandle handle = StartRoutine(host, CallsChild(trace, live));
    // After one frame the child is halfway through its two waits, so Stop() has to release a
    // nested frame. The count is checked right after it, before another frame runs.
    RunFrames(1);
    handle.Stop();
    EXPECT_EQ(live, 0);
    RunFrames(3);
    EXPECT_EQ(trace.What(), (std::vector<std::string>{"parent start", "child start"}));
}

// The throw happens after a wait, in frame 1, so the failure comes out of a resume by the runner
// and not out of StartRoutine.
Routine Throws(Trace& trace) {
    trace.Step("throws");
    co_await WaitNextFrame();
    throw std::runtime_error("lever jammed");
}

Routine CatchesChild(Trace& trace) {
    try {
        // The exception of the called routine is thrown again at this co_await, so an ordinary
        // catch block around it works.
        co_await Throws(trace);
    } catch (const std::runtime_error& e) {
        trace.Step(std::string("caught ") + e.what());
    }
}

TEST_F(RoutineTest, FailureOfACalledRoutineReachesTheCaller) {
    StartRoutine(host, CatchesChild(trace));
    RunFrames(2);
    EXPECT_EQ(trace.What(), (std::vector<std::string>{"throws", "caught lever jammed"}));
}

// With no caller to catch it, the exception must not escape from RunFrames. It becomes one error
// with the exception's text and the object's name.
TEST_F(RoutineTest, FailureLeavingTheBodyIsLoggedAndEndsTheRoutine) {
    LogCapture log;
    RoutineHandle handle = StartRoutine(host, Throws(trace));
    RunFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("lever jammed"));
    EXPECT_TRUE(log.Contains("Door"));
}

// The handle is copied, so it must already refer to a started routine when this one is called.
Routine WaitsOnOther(Trace& trace, RoutineHandle other) {
    co_await other;
    trace.Step("other ended");
}

// Picks the routine to wait on a frame later, so it can be started first.
Routine WaitsOnSlot(Trace& trace, const RoutineHandle& slot) {
    co_await WaitNextFrame();
    // The slot is read here, in frame 1, after the test has filled it. A handle passed by value
    // would have been copied while still empty.
    co_await slot;
    trace.Step("other ended");
}

Routine Frames(Trace& trace, int frames) {
    for (int i = 0; i < frames; ++i) co_await WaitNextFrame();
    trace.Step("other end");
}

TEST_F(RoutineTest, WaitOnAnotherRoutineResumesInTheFrameItEnds) {
    // Resume order is start order: the waiter comes before and after the
    // routine it waits on.
    for (bool waiterFirst : {true, false}) {
        Engine fresh;
        Trace local{&fresh};
        auto& owner = fresh.CreateObject("Owner").AddComponent<test::FrameHook>();
        RoutineHandle other;
        if (waiterFirst) {
            StartRoutine(owner, WaitsOnSlot(local, other));
            other = StartRoutine(owner, Frames(local, 3));
        } else {
            other = StartRoutine(owner, Frames(local, 3));
            StartRoutine(owner, WaitsOnOther(local, other));
        }
        for (int i = 0; i < 4; ++i) fresh.RunFrame(kFrame);
        EXPECT_EQ(local.FrameOf("other end"), 3) << waiterFirst;
        EXPECT_EQ(local.FrameOf("other ended"), 3) << waiterFirst;
    }
}

// Unlike awaiting a Routine directly, this starts an independent routine and waits on its handle.
// Both begin in frame 0 and finish in frame 2.
Routine StartsAndWaits(Trace& trace, test::FrameHook& owner) {
    co_await StartRoutine(owner, Frames(trace, 2));
    trace.Step("other ended");
}

TEST_F(RoutineTest, WaitOnARoutineItStarted) {
    StartRoutine(host, StartsAndWaits(trace, host));
    RunFrames(3);
    EXPECT_EQ(trace.FrameOf("other end"), 2);
    EXPECT_EQ(trace.FrameOf("other ended"), 2);
}

TEST_F(RoutineTest, WaitOnAStoppedRoutineResumesAtTheNextStep) {
    RoutineHandle other = StartRoutine(host, Forever(trace, live));
    StartRoutine(host, WaitsOnOther(trace, other));
    RunFrames(2);
    // Stopped between frames 2 and 3. Stopping counts as ending for the waiter, but it resumes
    // only in a scheduling step, which is frame 3.
    other.Stop();
    EXPECT_EQ(trace.FrameOf("other ended"), -1);  // never inside Stop()
    RunFrames(1);
    EXPECT_EQ(trace.FrameOf("other ended"), 3);
}

// All three waits of 0.5 s end in frame 30, so the order of the tags depends on nothing but the
// order of starting.
Routine Tagged(std::vector<int>& order, int tag) {
    co_await WaitSeconds(0.5);
    order.push_back(tag);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) StartRoutine(host, Tagged(order, i));
    RunFrames(30);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(RoutineTest, EngineShutdownReleasesWaitingRoutines) {
    int live = 0;
    {
        Engine shortLived;
        Trace local{&shortLived};
        auto& owner = shortLived.CreateObject("Owner").AddComponent<test::FrameHook>();
        StartRoutine(owner, Forever(local, live));
        StartRoutine(owner, CallsChild(local, live));
        // One count is from Forever and the other from the Child that CallsChild awaits, as
        // CallsChild has no Guard of its own.
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace engine
