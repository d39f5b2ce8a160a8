// The object commands: tweens that block or not, stopping part-way, scaling
// by a factor, fading, waiting for a condition, bobbing, configuration errors.
#include <gtest/gtest.h>

#include "commands/CommandCommon.h"
#include "commands/ConditionFlag.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/commands/CommandTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using commandtest::Sequence;
using commandtest::Step;
using commandtest::Steps;
using Labels = std::vector<std::string>;

// Checks what the object commands do to transforms, sprites, music and the log when a sequence
// runs them. A test writes its steps as scene text, StartWith joins them to the shared props as
// the object Cutscene, and Execute runs the steps until one blocks. The test then advances frames
// of 1/60 second by hand and reads positions, colours or the list of labels that Mark fills. Among
// the props Bird alone has a sprite and Switch alone a condition, and some tests rely on Leaf
// having neither.
constexpr const char* kProps = R"(
  {"name": "Bird", "position": [0, 0, 0], "components": [{"type": "SpriteRenderer"}]},
  {"name": "Leaf", "position": [0, 2, 0]},
  {"name": "Perch", "position": [4, 0, 0]},
  {"name": "Branch", "position": [0, 6, 0]},
  {"name": "Switch", "components": [{"type": "ConditionFlag"}]})";

class CommandCommonTest : public commandtest::CommandTest {
protected:
    // kProps ends without a comma, so the separator is added here. The sequence object is called
    // Cutscene, the name the tests look up and the error messages start with.
    void StartWith(const std::vector<std::string>& steps) {
        Start(std::string(kProps) + ",\n" + Sequence("Cutscene", steps));
    }
};

TEST_F(CommandCommonTest, ANonBlockingMoveLetsTheSequenceGoOnWhileTheObjectStillMoves) {
    // The last argument, false, means the sequence does not wait for the move, so Mark runs inside
    // Execute before a frame has passed.
    StartWith({Step("MoveTo", R"("Bird", "Perch", 1, false)"), Step("Mark", R"("next")")});
    Seq("Cutscene").Execute();
    EXPECT_EQ(Steps(), (Labels{"next"}));
    RunFrames(30);
    EXPECT_NEAR(PositionOf("Bird").x, 2.0f, 1e-3) << "linear: half way at half time";
    RunFrames(30);
    EXPECT_NEAR(PositionOf("Bird").x, 4.0f, 1e-4);
}

TEST_F(CommandCommonTest, StoppingDuringABlockingMoveLeavesThatObjectPartWayButNotTheEarlierOne) {
    // Stop cancels only the step the sequence is waiting on. Leaf's move was started without
    // waiting, so it runs on from y 2 to 6 after the stop.
    StartWith({Step("MoveTo", R"("Leaf", "Branch", 1, false)"), Step("MoveTo", R"("Bird", "Perch", 1, true)"),
               Step("Mark", R"("after")")});
    CommandSequence& cutscene = Seq("Cutscene");
    cutscene.Execute();
    RunFrames(30);
    cutscene.Stop();
    float stoppedAt = PositionOf("Bird").x;
    EXPECT_NEAR(stoppedAt, 2.0f, 0.1f);
    RunFrames(60);
    // Compared exactly on purpose: a cancelled tween writes no further position, and 60 frames are
    // more than the 30 the move had left.
    EXPECT_EQ(PositionOf("Bird").x, stoppedAt);
    EXPECT_NEAR(PositionOf("Leaf").y, 6.0f, 1e-4);
    // A cancelled step does not count as finished, so the step behind it must not run.
    EXPECT_TRUE(Steps().empty());
}

TEST_F(CommandCommonTest, ABlockingMoveWaitsItsTimeAndReadsTheDestinationWhenItRuns) {
    StartWith({Step("MoveTo", R"("Bird", "Perch", 0.5, true)"), Step("Mark", R"("after")")});
    Seq("Cutscene").Execute();
    Find("Perch").GetTransform().SetPosition({-4, 0, 0});  // too late for the tween
    // 0.5 s is 30 frames, so the step is still waiting after 29 and Mark runs within the 30th.
    RunFrames(29);
    EXPECT_TRUE(Steps().empty());
    RunFrames(1);
    EXPECT_EQ(Steps(), (Labels{"after"}));
    EXPECT_NEAR(PositionOf("Bird").x, 4.0f, 1e-4);
}

TEST_F(CommandCommonTest, ScalingByAFactorTwiceMultipliesTheScaleEachTimeFromWhereItIs) {
    // The factor applies to the scale found when each step starts: 1 * 2 = 2, then 2 * 2 = 4. Both
    // steps block, 0.5 s together, so 0.6 s is enough to reach the third.
    StartWith({Step("LocalScaleFactorTo", R"("Bird", 2, 0.25, true)"),
               Step("LocalScaleFactorTo", R"("Bird", 2, 0.25, true)"), Step("SetLocalScaleX", R"("Leaf", -1)")});
    Seq("Cutscene").Execute();
    EXPECT_EQ(Find("Leaf").GetTransform().LocalScale().x, 1.0f) << "after the blocking steps";
    RunSeconds(0.6);
    engine::Vector3 scale = Find("Bird").GetTransform().LocalScale();
    EXPECT_NEAR(scale.x, 4.0f, 1e-4);
    EXPECT_NEAR(scale.y, 4.0f, 1e-4);
    // Only x is replaced; y and z keep their 1.
    EXPECT_EQ(Find("Leaf").GetTransform().LocalScale(), (engine::Vector3{-1, 1, 1}));
}

TEST_F(CommandCommonTest, SpriteAlphaFadesAndATargetWithoutSpriteStillWaits) {
    // Leaf has no sprite to fade, yet its step takes the full 0.5 s, so the timing of a cutscene
    // does not depend on the target having one.
    StartWith({Step("LerpSpriteAlpha", R"("Leaf", 0, 0.5, true)"), Step("Mark", R"("waited")"),
               Step("LerpSpriteAlpha", R"("Bird", 0.25, 1, false)")});
    Seq("Cutscene").Execute();
    RunFrames(30);
    EXPECT_EQ(Steps(), (Labels{"waited"}));
    RunFrames(60);
    EXPECT_NEAR(Get<engine::SpriteRenderer>("Bird").color.a, 0.25f, 1e-4);
}

TEST_F(CommandCommonTest, WaitForConditionGoesOnTheFrameAfterTheConditionAnswers) {
    struct Case {
        bool invert;
        bool satisfiedAtStart;
        int framesBeforeFlip;  // -1: never flipped
        int expectedFrame;     // frame (after the start) on which the next step ran
    };
    const Case cases[] = {
        {false, true, -1, 1},   // holds already: the frame after the step
        {false, false, 10, 11},
        {true, false, -1, 1},   // inverted: not satisfied is what it waits for
        {true, true, 5, 6},
    };
    for (const Case& c : cases) {
        // The list is static and outlives each case, and the loop below ends as soon as it is not
        // empty.
        Steps().clear();
        StartWith({Step("WaitForCondition", std::string(R"("Switch", )") + (c.invert ? "true" : "false")),
                   Step("Mark", R"("went on")")});
        ConditionFlag& flag = Get<ConditionFlag>("Switch");
        flag.satisfied = c.satisfiedAtStart;
        Seq("Cutscene").Execute();
        // Even a condition that already holds does not let the sequence go on inside Execute.
        EXPECT_TRUE(Steps().empty());
        int frame = 0;
        // The limit of 30 frames turns a wait that never ends into a failed comparison instead of
        // a hang.
        while (Steps().empty() && frame < 30) {
            // The flip comes before the frame is run and counted: flipped at 10, the condition is
            // seen in the next frame, and frame is 11 when the loop ends.
            if (frame == c.framesBeforeFlip) flag.satisfied = !flag.satisfied;
            RunFrames(1);
            ++frame;
        }
        EXPECT_EQ(frame, c.expectedFrame) << "invert " << c.invert << " start " << c.satisfiedAtStart;
    }
}

TEST_F(CommandCommonTest, ABobStartsInsideTheCommandAndZeroTimeDoesNotMove) {
    // The last argument is the duration. Leaf gets 0 and must stay at y 2, while Bird gets 1 s.
    StartWith({Step("StartSinMoveY", R"("Leaf", 0.25, 1, 0)"), Step("StartSinMoveY", R"("Bird", 0.25, 1, 1)")});
    Seq("Cutscene").Execute();
    EXPECT_EQ(PositionOf("Leaf"), (engine::Vector3{0, 2, 0}));
    EXPECT_NEAR(PositionOf("Bird").y, std::sin(1.0f / 60 * 0.25f * 6.2831855f), 1e-5) << "first step inside the call";
    RunSeconds(1.5);
    EXPECT_EQ(PositionOf("Leaf"), (engine::Vector3{0, 2, 0}));
    // One second at a quarter cycle per second ends at the top, not back at the start.
    EXPECT_NEAR(PositionOf("Bird").y, 1.0f, 1e-3);
}

TEST_F(CommandCommonTest, MusicChangesOnlyForAnotherClipAndAPlayingClipIsNotRestarted) {
    folder.Write("audio/Mixer.json", R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}]})");
    for (const char* clip : {"Theme", "Storm"})
        rendertest::WriteBytes(folder.root / "data" / "audio" / (std::string(clip) + ".wav"), rendertest::WavBytes(2));
    // The wait is addressed to Cutscene itself because CommandWaitFor is an operation of the
    // sequence, not of the Commands object.
    StartWith({Step("StartPlayMusicClip", R"("Theme")"), Step("CommandWaitFor", "0.5", "", "Cutscene"),
               Step("StartPlayMusicClip", R"("Theme")"), Step("StartPlayMusicClip", R"("Storm")")});
    auto plays = [&] { return engine.Service<engine::Audio>().Headless()->Plays(); };
    Seq("Cutscene").Execute();
    // An assertion rather than an expectation, as is the next size check, because the entries are
    // indexed afterwards.
    ASSERT_EQ(plays().size(), 1u);
    RunFrames(30);
    ASSERT_EQ(plays().size(), 2u) << "the same clip again plays on; another replaces it";
    EXPECT_EQ(plays()[0].clip, "Theme");
    EXPECT_EQ(plays()[1].clip, "Storm");
    EXPECT_TRUE(plays()[1].loop);
}

TEST_F(CommandCommonTest, AStepSetUpWronglyLogsWhatIsMissingAndTheSequenceGoesOn) {
    struct Case {
        std::string step;
        std::string message;
    };
    const Case cases[] = {
        {Step("MoveTo", R"("Bird", null, 1, true)"), "Cutscene: step 0 (MoveTo): no destination"},
        {Step("WaitForCondition", R"("Leaf", false)"), "Cutscene: step 0 (WaitForCondition): 'Leaf' has no condition component"},
        {Step("StartPlayMusicClip", R"("Nothing")"), "Cutscene: step 0 (StartPlayMusicClip): no audio clip 'Nothing' ("},
        {Step("CommandPlayerInteractOnHand", ""), "Cutscene: step 0 (CommandPlayerInteractOnHand): the player holds nothing"},
        {Step("Spawn", R"("", "Perch")"), "Cutscene: step 0 (Spawn): no object template to spawn"},
        {Step("Spawn", R"("Nothing", "Perch")"), "Cutscene: step 0 (Spawn): no object template 'Nothing' ("},
    };
    for (const Case& c : cases) {
        Steps().clear();
        StartWith({c.step, Step("Mark", R"("went on")")});
        // Capturing begins after the scene has started, so the error count covers only what the
        // sequence logs while it runs.
        engine::LogCapture log;
        Seq("Cutscene").Execute();
        // The label is there as soon as Execute returns: a faulty step ends at once, even the
        // MoveTo that was asked to block.
        EXPECT_EQ(Steps(), (Labels{"went on"})) << c.step;
        EXPECT_TRUE(log.Contains(c.message)) << c.step << "\n" << (log.Lines().empty() ? "" : log.Lines().back().text);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "one fault, one line: " << c.step;
    }
}

}  // namespace
