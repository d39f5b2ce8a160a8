// The sequence runner: steps in order, each waiting on its command's result;
// starts, restarts, stops, child sequences and repetition.
#include <gtest/gtest.h>

#include "commands/CommandResult.h"
#include "commands/CommandSequence.h"
#include "engine/base/Log.h"
#include "tests/commands/CommandTestSupport.h"

namespace {

using commandtest::Sequence;
using commandtest::Step;
using commandtest::Steps;
using Labels = std::vector<std::string>;

// Pins down the order and timing of the sequence runner by comparing one list of labels, to which
// steps, designer events and cancellations all append. A test builds its scene with Start, calls
// Execute, ExecuteAction or ExecuteRepeat, and advances frames of 1/60 second; whatever does not
// wait has already run when the call returns. Two tests leave the runner out and examine
// CommandResult directly with an engine of their own, and the last one loads broken scenes to
// check the messages.
class CommandSequenceTest : public commandtest::CommandTest {};

TEST_F(CommandSequenceTest, StepsThatFinishAtOnceAllRunInsideExecute) {
    // Plain returns no result at all, which the runner treats like a finished step, so "c" still
    // follows in the same call.
    Start(Sequence("Intro", {Step("Mark", R"("a")"), Step("Mark", R"("b")"), Step("Plain", ""),
                             Step("Mark", R"("c")")}));
    CommandSequence& intro = Seq("Intro");
    intro.Execute();
    EXPECT_EQ(Steps(), (Labels{"a", "b", "plain", "c"}));
    EXPECT_FALSE(intro.IsExecuting());

    // A caller waiting through ExecuteAction sees the end in the next frame.
    CommandResultPtr action = intro.ExecuteAction();
    // The steps have already run by now, but the result is not marked done until a frame passes,
    // even for a run that never waited.
    EXPECT_FALSE(action->IsDone);
    RunFrames(1);
    EXPECT_TRUE(action->IsDone);
}

TEST_F(CommandSequenceTest, ABlockingStepHoldsTheLaterStepsForItsTime) {
    Start(Sequence("Intro", {Step("Mark", R"("before")"), Step("CommandWaitFor", "2", "", "Intro"),
                             Step("Mark", R"("after")")}));
    CommandSequence& intro = Seq("Intro");
    intro.Execute();
    EXPECT_EQ(Steps(), (Labels{"before"}));
    EXPECT_TRUE(intro.IsExecuting());
    // 2 s are 120 frames: after 119 the step still holds, and the 120th both ends the wait and
    // runs the next step.
    RunFrames(119);
    EXPECT_EQ(Steps(), (Labels{"before"}));
    RunFrames(1);
    EXPECT_EQ(Steps(), (Labels{"before", "after"}));
    EXPECT_FALSE(intro.IsExecuting());
}

TEST_F(CommandSequenceTest, EachStepFiresItsEventBeforeItsCommandAlsoWithoutATarget) {
    // The empty target of the second step is written as null. Its event still fires, its command
    // is skipped without the label "never", and the sequence goes on to the third.
    Start(Sequence("Intro", {Step("Mark", R"("a")", "one"), Step("Mark", R"("never")", "two", ""),
                             Step("Mark", R"("c")", "three")}));
    Seq("Intro").Execute();
    EXPECT_EQ(Steps(), (Labels{"event one", "a", "event two", "event three", "c"}));
}

TEST_F(CommandSequenceTest, RestartAndStopCancelTheAwaitedStep) {
    Start(Sequence("Intro", {Step("Mark", R"("a")"), Step("Hold", R"("wait", 1)"), Step("Mark", R"("b")")}));
    CommandSequence& intro = Seq("Intro");
    intro.Execute();
    RunFrames(10);
    intro.Execute();  // from the first entry again
    // "stop wait" stands before the second "a": the restart cancels the step being awaited before
    // it runs the first entry again.
    EXPECT_EQ(Steps(), (Labels{"a", "wait", "stop wait", "a", "wait"}));

    // The awaited result stays recorded: a second Stop cancels it again.
    Steps().clear();
    intro.Stop();
    intro.Stop();
    EXPECT_EQ(Steps(), (Labels{"stop wait", "stop wait"}));
    EXPECT_FALSE(intro.IsExecuting());
    // Longer than the 1 s of Hold, so a timer that had survived the stop would show up as "b".
    RunSeconds(2);
    EXPECT_EQ(Steps(), (Labels{"stop wait", "stop wait"})) << "a stopped run never resumes";

    // After a run that ended normally nothing is recorded to cancel.
    intro.Execute();
    // 1.5 s lets the 1 s hold run out and the sequence finish, so the Stop below has no awaited
    // step left to cancel.
    RunSeconds(1.5);
    Steps().clear();
    intro.Stop();
    EXPECT_TRUE(Steps().empty());
}

TEST_F(CommandSequenceTest, AParentGoesOnTheFrameAfterItsChildEndedOrWasStopped) {
    Start(Sequence("Child", {Step("Hold", R"("child", 0.5)")}) + ",\n" +
          Sequence("Parent", {Step("ExecuteAction", "", "", "Child"), Step("Mark", R"("parent goes on")")}));
    CommandSequence& parent = Seq("Parent");
    CommandSequence& child = Seq("Child");

    parent.Execute();
    RunFrames(30);  // the child's 0.5 s end in this frame
    EXPECT_FALSE(child.IsExecuting());
    // The parent looks at its child's result in a later frame than the one in which the child
    // ends, so its next label is not there yet.
    EXPECT_EQ(Steps(), (Labels{"child"}));
    RunFrames(1);
    EXPECT_EQ(Steps(), (Labels{"child", "parent goes on"}));

    Steps().clear();
    parent.Execute();
    RunFrames(5);
    // Stopping the child directly also completes the result its parent waits on; otherwise the
    // parent would wait for good.
    child.Stop();
    EXPECT_EQ(Steps(), (Labels{"child", "stop child"}));
    RunFrames(1);
    EXPECT_EQ(Steps(), (Labels{"child", "stop child", "parent goes on"}));
}

TEST_F(CommandSequenceTest, AChildWhoseObjectIsDestroyedReleasesItsParent) {
    Start(Sequence("Child", {Step("Hold", R"("child", 5)")}) + ",\n" +
          Sequence("Parent", {Step("ExecuteAction", "", "", "Child"), Step("Mark", R"("parent goes on")")}));
    Seq("Parent").Execute();
    RunFrames(5);
    Find("Child").Destroy();
    RunFrames(3);
    // There is no "stop child" here: destroying the object releases the parent without calling the
    // Stop of the step the child was waiting on.
    EXPECT_EQ(Steps(), (Labels{"child", "parent goes on"}));
}

TEST_F(CommandSequenceTest, RepetitionReadsTheListAnewAndWaitsAFramePerPassThatNeverWaited) {
    Start(Sequence("Loop", {Step("Mark", R"("a")")}));
    CommandSequence& loop = Seq("Loop");
    loop.ExecuteRepeat();
    // The first pass runs inside the call. Mark never waits, so without a frame between passes the
    // repetition would never return.
    EXPECT_EQ(Steps(), (Labels{"a"}));
    RunFrames(2);
    EXPECT_EQ(Steps(), (Labels{"a", "a", "a"}));

    // An entry added between passes runs from the next pass on.
    PlayerCommandEntry extra;
    extra.command.call.target = Find("Commands").SelfRef();
    extra.command.call.operation = "Mark";
    extra.command.call.arguments = {std::string("b")};
    // The list is changed between frames, when no pass is under way. The next pass runs both
    // entries, adding "a" and "b"; once the first is erased, a pass adds only "b".
    loop.commands.push_back(extra);
    RunFrames(1);
    EXPECT_EQ(Steps(), (Labels{"a", "a", "a", "a", "b"}));
    loop.commands.erase(loop.commands.begin());
    RunFrames(1);
    EXPECT_EQ(Steps(), (Labels{"a", "a", "a", "a", "b", "b"}));
    EXPECT_TRUE(loop.IsExecuting());
    loop.Stop();
    RunFrames(2);
    // Six labels were recorded before the stop, and two more frames must not add another pass.
    EXPECT_EQ(Steps().size(), 6u);
}

TEST_F(CommandSequenceTest, AStepThatRestartsItsOwnSequenceRunsNoFurtherStepsOfTheOldRun) {
    // The third step calls Stop on the very sequence that is running it. The runner must notice
    // this when the command returns, or it would go on to "never".
    Start(Sequence("Intro", {Step("Mark", R"("a")"), Step("Hold", R"("wait", 1)"),
                             Step("Stop", "", "", "Intro"), Step("Mark", R"("never")")}));
    Seq("Intro").Execute();
    RunSeconds(1.1);
    // No "stop wait" is recorded, because the hold had already ended by itself when the third step
    // ran.
    EXPECT_EQ(Steps(), (Labels{"a", "wait"}));
    EXPECT_FALSE(Seq("Intro").IsExecuting());
}

// A sequence counts as starting while Execute is still running its first steps without a wait.
// Starting it again in that phase would recurse without end, so the inner start is refused with
// one error that names the chain, and the step counts as finished.
TEST_F(CommandSequenceTest, ASequenceStartedAgainWhileItIsStartingLogsTheChainAndGoesOn) {
    struct Case {
        const char* what;
        std::string objects;
        Labels steps;           // after the start and two frames
        std::string message;    // the one error line; empty: none
    };
    // In the third case Loop starts Other, whose step 0 tries to start Loop again and is refused.
    // Other goes on and records "other", and Loop, which waits for Other, records "loop" a frame
    // later. In the last case the 0.01 s hold is shorter than a frame, so each of the two frames
    // ends it and restarts the sequence: one "wait" from the start plus two.
    const Case cases[] = {
        {"its own first step, waited for", Sequence("Loop", {Step("ExecuteAction", "", "", "Loop"), Step("Mark", R"("after")")}),
         {"after"}, "Loop: step 0 (ExecuteAction): starts 'Loop' while it is still starting (Loop step 0 -> Loop)"},
        {"its own first step", Sequence("Loop", {Step("Execute", "", "", "Loop"), Step("Mark", R"("after")")}),
         {"after"}, "Loop: step 0 (Execute): starts 'Loop' while it is still starting (Loop step 0 -> Loop)"},
        {"two that start each other",
         Sequence("Loop", {Step("ExecuteAction", "", "", "Other"), Step("Mark", R"("loop")")}) + ",\n" +
             Sequence("Other", {Step("ExecuteAction", "", "", "Loop"), Step("Mark", R"("other")")}),
         {"other", "loop"},
         "Other: step 0 (ExecuteAction): starts 'Loop' while it is still starting (Loop step 0 -> Other step 0 -> Loop)"},
        {"a restart after a wait is no cycle",
         Sequence("Loop", {Step("Hold", R"("wait", 0.01)"), Step("Execute", "", "", "Loop")}),
         {"wait", "wait", "wait"}, ""},
    };
    for (const Case& c : cases) {
        Start(c.objects);
        Steps().clear();
        engine::LogCapture log;
        Seq("Loop").Execute();
        RunFrames(2);
        EXPECT_EQ(Steps(), c.steps) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.message.empty() ? 0 : 1) << c.what;
        if (!c.message.empty()) {
            EXPECT_TRUE(log.Contains(c.message)) << c.what << "\n" << log.Lines().front().text;
        }
        // Needed for the last case, whose sequence would keep restarting itself.
        Seq("Loop").Stop();
    }
}

TEST(CommandResultTest, WaitForSecondsIsDoneOnTimeWithoutAWaiter) {
    testsupport::TempDataFolder folder;
    engine::Engine engine{folder.Config()};
    CommandResultPtr result = CommandResult::CreateWaitFor(0.5f);
    // 0.5 s is 30 frames: 29 in this loop, then one more that completes it. Nothing asks the
    // result whether to keep waiting, so the engine's frames alone must advance it.
    for (int frame = 1; frame < 30; ++frame) {
        engine.RunFrame(1.0f / 60);
        ASSERT_FALSE(result->IsDone) << "frame " << frame;
    }
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(result->CheckKeepWaiting());
}

TEST(CommandResultTest, PollsStartTheFrameAfterAndWaitUntilOnlyWhenAsked) {
    testsupport::TempDataFolder folder;
    engine::Engine engine{folder.Config()};
    int polls = 0;
    // The condition holds on its second poll. Creating the result does not poll, and each frame
    // polls once, so it is done after the second frame.
    CommandResultPtr polled = CommandResult::CreateWaitFor([&] { return ++polls == 2; });
    int asks = 0;
    CommandResultPtr asked = CommandResult::CreateWaitUntil([&] { return ++asks >= 1; });
    EXPECT_EQ(polls, 0);
    engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(polled->IsDone);
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(polled->IsDone);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(polls, 2) << "polling ends once done";
    // Three frames have passed without this condition being asked. Only CheckKeepWaiting evaluates
    // it, and here the first question already gets a yes.
    EXPECT_EQ(asks, 0);
    EXPECT_FALSE(asked->IsDone);
    EXPECT_FALSE(asked->CheckKeepWaiting());
    EXPECT_EQ(asks, 1);
}

TEST_F(CommandSequenceTest, AStepNamesTheComponentWhenTwoOnItsTargetHaveTheOperation) {
    // Written out in full because the Step helper has no place for a component name. Both command
    // components on the object offer MoveTo, so the step has to say which one it means. A gravity
    // scale of 0 keeps the body from falling away from its path.
    Start(R"({"name": "Both", "position": [0, -3, 0], "components": [{"type": "CommandCommon"}, {"type": "CommandPhysics2D"},
               {"type": "RigidBody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.3}]},
             {"name": "There", "position": [2, -3, 0]},
             {"name": "Cutscene", "components": [{"type": "CommandSequence", "commands": [
               {"command": {"target": "Both", "component": "CommandPhysics2D", "operation": "MoveTo",
                            "arguments": ["Both", "There", 4, 0.1]}},
               {"command": {"target": "Commands", "operation": "Mark", "arguments": ["driven"]}}]}]})");
    Seq("Cutscene").Execute();
    EXPECT_TRUE(Steps().empty()) << "the body is driven until it arrives";
    // The "driven" label comes from the step after the move, so its appearance shows that the move
    // has ended.
    ASSERT_TRUE(RunUntil([] { return !Steps().empty(); }, 3));
    EXPECT_NEAR(PositionOf("Both").x, 2.0f, 0.2f);
}

TEST_F(CommandSequenceTest, TraceShowsEachStepStartingAndItsWaitEnding) {
    CommandSequence::traceSteps = true;
    Start(Sequence("Intro", {Step("Mark", R"("a")"), Step("CommandWaitFor", "0.5", "", "Intro")}));
    engine::LogCapture log;
    Seq("Intro").Execute();
    // The steps start at frame 1 and the wait lasts 30 frames, hence the end at frame 31.
    RunFrames(30);
    EXPECT_TRUE(log.Contains("[commands] Intro step 0 Mark starts at frame 1")) << log.Lines().front().text;
    EXPECT_TRUE(log.Contains("[commands] Intro step 1 CommandWaitFor starts at frame 1"));
    EXPECT_TRUE(log.Contains("[commands] Intro step 1 CommandWaitFor wait ended at frame 31"));
}

TEST_F(CommandSequenceTest, AStepThatDoesNotMatchItsTargetIsFoundWhenTheSceneLoads) {
    struct Case {
        std::string step;
        std::string expected;
    };
    const Case cases[] = {
        {Step("Jump", ""), "no operation 'Jump' with 0 arguments"},
        {Step("Mark", R"("a", 2)"), "no operation 'Mark' with 2 arguments"},
        {Step("Hold", R"("a", "long")"), "expected a number"},
        {R"({"command": {"target": "Commands", "component": "CommandPath", "operation": "Mark", "arguments": ["a"]}})",
         "no 'CommandPath' operation 'Mark' with 1 arguments"},
    };
    for (const Case& c : cases) {
        folder.Write("project.json", R"({"scenes": ["Bad"], "firstScene": "Bad"})");
        // The faulty step comes second, after a valid Mark, so the message has to point at index
        // [1] and not just at the list.
        folder.Write("scenes/Bad.json", R"({"objects": [{"name": "Commands", "components": [{"type": "TestCommands"}]},
            )" + Sequence("Cutscene", {Step("Mark", R"("ok")"), c.step}) + "]}");
        // A separate engine is used, so the rewritten project file is read from the beginning.
        // LoadProject succeeds even though its first scene is the broken one; the fault is
        // reported by LoadScene, before any step could run.
        engine::Engine fresh{folder.Config()};
        ASSERT_TRUE(fresh.LoadProject());
        auto loaded = fresh.LoadScene("Bad");
        ASSERT_FALSE(loaded) << c.step;
        const std::string& message = loaded.Message();
        // The message must lead to the spot by file, object, field and index, and then give the
        // reason.
        for (const std::string& part : {std::string("Bad.json"), std::string("Cutscene"), std::string("commands"),
                                        std::string("[1]"), c.expected})
            EXPECT_NE(message.find(part), std::string::npos) << message << " lacks " << part;
    }
}

}  // namespace
