/*
 * Checks tweens and sequences by running a known number of frames and comparing the values they
 * wrote, their handle's state and the frame numbers of their callbacks. A tween is made first, set
 * up through chained calls and then stepped by the engine's frames, unless Complete() or Kill()
 * ends it early. The sequence tests build on the same fixture, so the door's transform and the
 * event list serve both. Durations turn into frames at 60 per second: 0.5 s is 30 frames.
 */
#include "engine/sched/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sched/Scheduler.h"
#include "engine/sched/Timers.h"
#include "tests/engine/sched/FrameFixture.h"

namespace engine {
namespace {

// A stand-in for a sprite or canvas group: a colour and an alpha to tween.
class Tint : public Component {
public:
    Color color = Color::White();
    float alpha = 1;
    int writes = 0;
};

class TweenTest : public test::FrameFixture {
protected:
    SceneObject& door = MakeObject("Door");
    Transform& transform = door.GetTransform();
    std::vector<std::pair<std::string, long long>> events;

    std::function<void()> Record(const std::string& what) {
        // Copies the text, since the caller's string may be a temporary, and reads the frame
        // number only when the callback runs.
        return [this, what] { events.emplace_back(what, Frame()); };
    }
};

TEST_F(TweenTest, MovesToItsEndAndCompletes) {
    // 0.5 s is 30 frames. The end is compared with EXPECT_EQ and no tolerance, so the last step
    // has to land on the target itself.
    Tween move = Tweens::Move(transform, {2, 1, 0}, 0.5f).OnComplete(Record("arrived"));
    EXPECT_TRUE(move.IsActive());
    RunFrames(30);
    EXPECT_EQ(transform.Position(), Vector3(2, 1, 0));
    EXPECT_EQ(events, (std::vector<std::pair<std::string, long long>>{{"arrived", 30}}));
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(move.IsComplete());
}

// A 0.5 s tween at 60 frames per second: its first frame (the one it is
// made in) shows the start, and exactly 30 frames later it shows its end
// and completes, however it was made.
TEST_F(TweenTest, HalfSecondTweenEndsExactlyThirtyFramesAfterItsFirst) {
    enum class MadeIn { ComponentFrameStep, BetweenFrames, TimerCallback };
    struct Row {
        int framesAfterFirst;
        float x;
        int completions;
    };
    // Linear progress is 3 * n / 30, so frame +1 gives 0.1 and +15 gives 1.5. Row 31 checks that
    // nothing changes after the end. Keep the rows in ascending order, since the loop below can
    // only run frames forward.
    const Row rows[] = {{0, 0, 0}, {1, 0.1f, 0}, {15, 1.5f, 0}, {29, 2.9f, 0}, {30, 3, 1}, {31, 3, 1}};

    for (MadeIn madeIn : {MadeIn::ComponentFrameStep, MadeIn::BetweenFrames, MadeIn::TimerCallback}) {
        Engine fresh;
        SceneObject& object = fresh.CreateObject("Mover");
        auto& hook = object.AddComponent<test::FrameHook>();
        long long first = -1;
        int completions = 0;
        auto start = [&] {
            first = fresh.Clock().FrameCount();
            Tweens::Move(object.GetTransform(), {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
                ++completions;
            });
        };
        switch (madeIn) {
            case MadeIn::ComponentFrameStep:
                hook.onFrame = [&] {
                    if (first < 0 && fresh.Clock().FrameCount() == 3) start();
                };
                break;
            case MadeIn::BetweenFrames: start(); break;
            case MadeIn::TimerCallback: Timers::After(0.1, start); break;
        }
        // Runs until the tween exists: the component makes it in frame 3, the timer in frame 6
        // (0.1 s), and between frames it is already there at frame 0. The limit of 10 stops an
        // endless loop if it is never made.
        for (int i = 0; i < 10 && first < 0; ++i) fresh.RunFrame(kFrame);
        ASSERT_GE(first, 0);

        for (const Row& row : rows) {
            while (fresh.Clock().FrameCount() < first + row.framesAfterFirst) fresh.RunFrame(kFrame);
            const float x = object.GetTransform().Position().x;
            const std::string where = "made in " + std::to_string(static_cast<int>(madeIn)) + ", frame +" +
                                      std::to_string(row.framesAfterFirst);
            if (row.x == 0 || row.x == 3)
                EXPECT_EQ(x, row.x) << where;
            else
                EXPECT_NEAR(x, row.x, 1e-4) << where;
            EXPECT_EQ(completions, row.completions) << where;
        }
    }
}

TEST_F(TweenTest, EaseShapesTheProgress) {
    struct Case {
        bool setLinear;
        int frames;
        float expected;
    };
    // The default is out-quad: 1 - (1 - t)^2.
    const Case cases[] = {{false, 30, 0.75f}, {false, 15, 0.4375f}, {true, 30, 0.5f}, {true, 15, 0.25f}};
    for (const Case& c : cases) {
        Engine fresh;
        Transform& scaled = fresh.CreateObject("Scaled").GetTransform();
        // Going from 0 to 1 makes the scale equal to the eased progress. The tween lasts 60
        // frames, so 15 frames are t = 0.25: out-quad gives 1 - 0.75^2 = 0.4375, linear gives
        // 0.25.
        scaled.SetLocalScale({0, 0, 0});
        Tween grow = Tweens::ScaleLocal(scaled, {1, 1, 1}, 1);
        if (c.setLinear) grow.SetEase(Ease::Linear);
        for (int i = 0; i < c.frames; ++i) fresh.RunFrame(kFrame);
        EXPECT_NEAR(scaled.LocalScale().x, c.expected, 1e-4) << c.setLinear << " " << c.frames;
    }
}

TEST_F(TweenTest, KillLeavesTheObjectPartWayWithoutCompletion) {
    Tween move = Tweens::Move(transform, {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(Record("completed"));
    RunFrames(30);
    move.Kill();
    // Half of 60 linear frames leaves x at 2. The 60 frames that follow would carry a tween that
    // still ran on to 4.
    const Vector3 where = transform.Position();
    RunFrames(60);

    EXPECT_NEAR(where.x, 2, 1e-4);
    EXPECT_EQ(transform.Position(), where);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsComplete());
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsTheCompletionOnce) {
    Tween move = Tweens::Move(transform, {4, 0, 0}, 1).OnComplete(Record("completed"));
    RunFrames(10);
    // Takes effect inside the call, with no frame in between, for both the position and the
    // callback.
    move.Complete();
    EXPECT_EQ(transform.Position(), Vector3(4, 0, 0));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(move.IsComplete());
    EXPECT_FALSE(move.IsActive());

    // Both calls must do nothing on a finished tween: there is no second callback, and Kill() does
    // not take back the completed state.
    move.Complete();
    move.Kill();
    RunFrames(60);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(move.IsComplete());
}

TEST_F(TweenTest, CompleteBeforeTheFirstStepStillEndsAtTheTarget) {
    transform.SetPosition({1, 1, 0});
    Tweens::Move(transform, {5, 1, 0}, 1).Complete();
    EXPECT_EQ(transform.Position(), Vector3(5, 1, 0));
}

TEST_F(TweenTest, PunchSwingsAndReturnsExactlyToItsOrigin) {
    struct Case {
        float elasticity;
        bool swingsPastTheStart;
    };
    for (const Case& c : {Case{1, true}, Case{0.5f, true}, Case{0, false}}) {
        Engine fresh;
        SceneObject& player = fresh.CreateObject("Player");
        SceneObject& hat = fresh.CreateObject("Hat", &player);
        // The moved parent shows that the punch works on the local position: the hat must return
        // to a local x of 0.25, not to its world x of 5.25.
        player.GetTransform().SetPosition({5, 0, 0});
        hat.GetTransform().SetLocalPosition({0.25f, 1.1f, 0});
        Tween punch = Tweens::PunchPosition(hat.GetTransform(), {0.3f, 0, 0}, 0.6f, 4, c.elasticity);

        float highest = 0.25f;
        float lowest = 0.25f;
        // 0.6 s is 36 frames: 35 here, after which the tween must still be active, and the last
        // one below. Both extremes start at the hat's own x, so they change only if it really
        // swings.
        for (int i = 0; i < 35; ++i) {
            fresh.RunFrame(kFrame);
            highest = std::max(highest, hat.GetTransform().LocalPosition().x);
            lowest = std::min(lowest, hat.GetTransform().LocalPosition().x);
            EXPECT_EQ(hat.GetTransform().LocalPosition().y, 1.1f);
        }
        EXPECT_TRUE(punch.IsActive());
        fresh.RunFrame(kFrame);

        EXPECT_EQ(hat.GetTransform().LocalPosition(), Vector3(0.25f, 1.1f, 0)) << c.elasticity;
        EXPECT_TRUE(punch.IsComplete());
        EXPECT_GT(highest, 0.25f + 0.2f) << c.elasticity;
        EXPECT_EQ(lowest < 0.25f - 1e-4f, c.swingsPastTheStart) << c.elasticity;
    }
}

TEST_F(TweenTest, MoveWorldAndLocalUnderAMovedParent) {
    SceneObject& parent = MakeObject("Hand");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& world = engine.CreateObject("World", &parent);
    SceneObject& local = engine.CreateObject("Local", &parent);
    // Both objects end at the same place, checked from two sides: world x 12 under a parent at 10
    // is local x 2, and local x 2 is world x 12.
    Tweens::Move(world.GetTransform(), {12, 0, 0}, 0.2f);
    Tweens::MoveLocal(local.GetTransform(), {2, 0, 0}, 0.2f);
    RunFrames(12);
    EXPECT_EQ(world.GetTransform().LocalPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(local.GetTransform().Position(), Vector3(12, 0, 0));
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsSilently) {
    Tween move = Tweens::Move(transform, {4, 0, 0}, 1).OnComplete(Record("completed"));
    RunFrames(10);
    door.Destroy();
    RunFrames(60);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsComplete());
    EXPECT_EQ(Scheduler::Of(engine).GetTweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationTweenEndsAtItsFirstStep) {
    // The handle is thrown away, and the tween still runs. Zero duration does not mean at once:
    // the object stays put until the next frame.
    Tweens::MoveLocal(transform, {1, 0, 0}, 0).OnComplete(Record("done"));
    EXPECT_EQ(transform.LocalPosition(), Vector3(0, 0, 0));
    RunFrames(1);
    EXPECT_EQ(transform.LocalPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, LaterTweenOfTheSamePropertyWins) {
    Tweens::MoveLocal(transform, {1, 0, 0}, 0.5f);
    Tweens::MoveLocal(transform, {-1, 0, 0}, 0.5f);
    RunFrames(30);
    EXPECT_EQ(transform.LocalPosition(), Vector3(-1, 0, 0));
}

TEST_F(TweenTest, GenericTweensDriveAnyComponent) {
    Tint& tint = door.AddComponent<Tint>();
    Ref<Tint> target = tint.SelfRef<Tint>();
    tint.color = {1, 0, 0, 0.5f};
    Tweens::ColorTo(target, [&] { return tint.color; }, [&](Color c) { tint.color = c; }, {0, 0, 1, 1}, 0.5f)
        .SetEase(Ease::Linear);
    // Keeps the default ease, so only its end value is checked. The linear colour tween is halfway
    // at frame 15: red from 1 to 0 gives 0.5, alpha from 0.5 to 1 gives 0.75.
    Tweens::FloatTo(target, [&] { return tint.alpha; }, [&](float a) { tint.alpha = a; }, 0, 0.5f);
    RunFrames(15);
    EXPECT_NEAR(tint.color.r, 0.5f, 1e-4);
    EXPECT_NEAR(tint.color.a, 0.75f, 1e-4);
    RunFrames(15);
    EXPECT_EQ(tint.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(tint.alpha, 0);
}

TEST_F(TweenTest, AlphaTweenLeavesTheOtherChannelsToOthers) {
    Tint& tint = door.AddComponent<Tint>();
    Tweens::AlphaTo(tint.SelfRef<Tint>(), [&] { return tint.color; }, [&](Color c) { tint.color = c; }, 0, 0.5f);
    RunFrames(10);
    // The alpha tween has to read the current colour as it steps and change only alpha. Writing
    // back a colour kept from its start would reset green to 1.
    tint.color.g = 0.2f;  // something else tints it meanwhile
    RunFrames(20);
    EXPECT_EQ(tint.color, (Color{1, 0.2f, 1, 0}));
}

TEST_F(TweenTest, SetterIsNotCalledAfterItsTargetIsDestroyed) {
    Tint& tint = door.AddComponent<Tint>();
    int writes = 0;
    Tweens::FloatTo(tint.SelfRef<Tint>(), [&] { return tint.alpha; }, [&](float) { ++writes; }, 0, 1);
    RunFrames(5);
    // Destroys the component alone while the door lives on, so the tween must watch the component
    // and not its object.
    engine.Destroy(tint);
    RunFrames(1);  // the component goes at the end of this frame
    const int before = writes;
    RunFrames(10);
    EXPECT_EQ(writes, before);
}

// The same fixture under a suite name of its own.
class SequenceTest : public TweenTest {};

TEST_F(SequenceTest, IntervalsAndCallbacksComeInOrder) {
    Sequence sequence = Tweens::NewSequence()
                            .AppendCallback(Record("start"))
                            .Append(Tweens::MoveLocal(transform, {1, 0, 0}, 0.25f).OnComplete(Record("moved")))
                            .AppendInterval(0.5)
                            .AppendCallback(Record("after interval"))
                            .Append(Tweens::ScaleLocal(transform, {2, 2, 2}, 0.25f).OnComplete(Record("scaled")))
                            .OnComplete(Record("complete"));
    EXPECT_DOUBLE_EQ(sequence.Duration(), 1.0);
    RunFrames(70);
    // The timed steps end at 0.25, 0.75 and 1.0 s, which are frames 15, 45 and 60. The callback at
    // time 0 waits for the first frame and does not run while the sequence is built, and the last
    // tween's own completion comes before the sequence's.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, long long>>{
                          {"start", 1}, {"moved", 15}, {"after interval", 45}, {"scaled", 60}, {"complete", 60}}));
    EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(SequenceTest, JoinedTweensRunTogether) {
    SceneObject& item = MakeObject("TempItem");
    Tweens::NewSequence()
        .Append(Tweens::ScaleLocal(item.GetTransform(), {3, 3, 3}, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::Move(item.GetTransform(), {0, 1, 0}, 0.5f).SetEase(Ease::Linear))
        .OnComplete(Record("complete"));
    RunFrames(15);
    // The scale goes from 1 to 3, so halfway is 2. The joined move shares the same 0.5 s, which is
    // why the sequence completes at frame 30 and not at frame 60.
    EXPECT_NEAR(item.GetTransform().LocalScale().x, 2, 1e-4);
    EXPECT_NEAR(item.GetTransform().Position().y, 0.5f, 1e-4);
    RunFrames(15);
    EXPECT_EQ(item.GetTransform().LocalScale(), Vector3(3, 3, 3));
    EXPECT_EQ(item.GetTransform().Position(), Vector3(0, 1, 0));
    EXPECT_EQ(events, (std::vector<std::pair<std::string, long long>>{{"complete", 30}}));
}

TEST_F(SequenceTest, ATweenStartsFromWhereTheOneBeforeItEnded) {
    Tweens::NewSequence()
        .Append(Tweens::ScaleLocal(transform, {3, 3, 3}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::ScaleLocal(transform, {0, 0, 0}, 0.5f).SetEase(Ease::Linear));
    RunFrames(30);
    EXPECT_EQ(transform.LocalScale(), Vector3(3, 3, 3));
    RunFrames(15);
    // The second tween must read its start when its turn comes: halfway from 3 to 0 is 1.5. A
    // start read when it was made would be 1 and give 0.5 here.
    EXPECT_NEAR(transform.LocalScale().x, 1.5f, 1e-4);
    RunFrames(15);
    EXPECT_EQ(transform.LocalScale(), Vector3(0, 0, 0));
}

TEST_F(SequenceTest, CompleteRunsWhatIsLeftInOrder) {
    Sequence sequence = Tweens::NewSequence()
                            .Append(Tweens::MoveLocal(transform, {1, 0, 0}, 0.5f).OnComplete(Record("moved")))
                            .AppendCallback(Record("callback"))
                            .Append(Tweens::ScaleLocal(transform, {2, 2, 2}, 0.5f).OnComplete(Record("scaled")))
                            .OnComplete(Record("complete"));
    RunFrames(10);
    // Finishes the running move, then runs the callback and the scale that has not begun, all
    // within this call; hence frame 10 for every event.
    sequence.Complete();
    EXPECT_EQ(transform.LocalPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(transform.LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(events, (std::vector<std::pair<std::string, long long>>{
                          {"moved", 10}, {"callback", 10}, {"scaled", 10}, {"complete", 10}}));
}

TEST_F(SequenceTest, KillStopsEverythingWithoutCallbacks) {
    Sequence sequence = Tweens::NewSequence()
                            .Append(Tweens::MoveLocal(transform, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
                            .AppendCallback(Record("callback"))
                            .OnComplete(Record("complete"));
    RunFrames(15);
    sequence.Kill();
    RunFrames(30);
    EXPECT_NEAR(transform.LocalPosition().x, 0.5f, 1e-4);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, KilledByItsOwnCallbackStopsThere) {
    // Declared first so that the callback can refer to it; the callback runs at about frame 6,
    // long after the assignment.
    Sequence sequence;
    sequence = Tweens::NewSequence()
                   .AppendInterval(0.1)
                   .AppendCallback([&] { sequence.Kill(); })
                   .AppendCallback(Record("same moment"))
                   .Append(Tweens::MoveLocal(transform, {1, 0, 0}, 0.1f))
                   .OnComplete(Record("complete"));
    RunFrames(30);
    // Kill() from inside a callback has to stop the sequence at once: the next callback is due at
    // the same moment and would otherwise still run.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(transform.LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(SequenceTest, SequenceEndsSilentlyWhenATargetIsDestroyed) {
    SceneObject& card = MakeObject("Card");
    Sequence sequence = Tweens::NewSequence()
                            .Append(Tweens::MoveLocal(transform, {1, 0, 0}, 0.25f))
                            .Append(Tweens::MoveLocal(card.GetTransform(), {1, 0, 0}, 0.5f))
                            .AppendCallback(Record("callback"))
                            .OnComplete(Record("complete"));
    RunFrames(5);
    // The first tween, on the door, runs until frame 15, so the card's step has not begun. Losing
    // the target of such a later step must still end the whole sequence without callbacks.
    card.Destroy();
    RunFrames(60);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(sequence.IsComplete());
}

TEST_F(SequenceTest, TweenThatHasAlreadySteppedIsRefused) {
    LogCapture log;
    Tween running = Tweens::MoveLocal(transform, {1, 0, 0}, 0.5f);
    RunFrames(1);
    // The running tween is left out with a warning: had it been added, the duration would be 0.6
    // and not 0.1. It goes on alone and ends after 1 + 29 = 30 frames.
    Sequence sequence = Tweens::NewSequence().Append(running).AppendInterval(0.1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_DOUBLE_EQ(sequence.Duration(), 0.1);
    RunFrames(29);
    EXPECT_EQ(transform.LocalPosition(), Vector3(1, 0, 0));  // still run by itself
}

}  // namespace
}  // namespace engine
