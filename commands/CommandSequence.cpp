#include "commands/CommandSequence.h"

#include "engine/base/Log.h"
#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/sched/PendingWait.h"

namespace {

// The step that is being started right now, innermost first (a step may start
// another sequence, whose first steps run inside it).
struct RunningStep {
    const CommandSequence* sequence;
    std::size_t index;
    const RunningStep* outer;
};
const RunningStep* runningStep = nullptr;

// The sequences whose start call has not returned yet, innermost first. A
// sequence on this list does not start again inside it: its first steps would
// start it once more, without end.
struct Starting {
    const CommandSequence* sequence;
    const Starting* outer;
};
const Starting* starting = nullptr;

struct StartingGuard {
    Starting entry;
    explicit StartingGuard(const CommandSequence& sequence) : entry{&sequence, starting} { starting = &entry; }
    ~StartingGuard() { starting = entry.outer; }
    StartingGuard(const StartingGuard&) = delete;
    StartingGuard& operator=(const StartingGuard&) = delete;
};

std::string StepName(const RunningStep& step) {
    return step.sequence->Object().Path() + " step " + std::to_string(step.index);
}

// "A step 0 -> B step 0 -> A": the steps that led here, outermost first.
std::string ChainTo(const CommandSequence& again) {
    std::vector<const RunningStep*> steps;
    for (const RunningStep* step = runningStep; step; step = step->outer) steps.push_back(step);
    std::string chain;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) chain += StepName(**it) + " -> ";
    return chain + again.Object().Path();
}

// Waits on a result that was not done when its step returned: asked once per
// frame, from the next frame on.
struct ResultWait {
    // Not owned: executingResult keeps the result alive for as long as the routine waits on it.
    CommandResult* result;
    // Answering false makes the routine suspend at least once, leaving the first question to the
    // next frame.
    bool IsOver() const { return false; }
    void Describe(engine::PendingWait& pending) {
        pending.kind = engine::PendingWait::Kind::Poll;
        pending.isOver = [](void* context) { return !static_cast<CommandResult*>(context)->CheckKeepWaiting(); };
        pending.context = result;
    }
};

}  // namespace

void CommandSequence::Execute() { Start(false); }

void CommandSequence::ExecuteRepeat() { Start(true); }

CommandResultPtr CommandSequence::ExecuteAction() {
    if (!Start(false)) return CommandResult::CreateDone();
    engine::Ref<CommandSequence> self = SelfRef<CommandSequence>();
    return CommandResult::CreateWaitFor([self] {
        CommandSequence* sequence = self.Get();
        return !sequence || !sequence->isExecuting || !sequence->executingRoutine.IsRunning();
    });
}

void CommandSequence::Stop() {
    isExecuting = false;
    // Invalidates a run that is still inside a command's Invoke; it compares this count as soon as
    // the command returns.
    ++runCount;
    executingRoutine.Stop();
    // Kept after the call: a second Stop cancels the same step again.
    if (executingResult && executingResult->Stop) executingResult->Stop();
}

CommandResultPtr CommandSequence::CommandWaitFor(float second) { return CommandResult::CreateWaitFor(second); }

bool CommandSequence::Start(bool repeat) {
    for (const Starting* outer = starting; outer; outer = outer->outer)
        if (outer->sequence == this) {
            ReportStepError(*this, "starts '" + Object().Path() + "' while it is still starting (" + ChainTo(*this) +
                                       "); the step goes on without starting it again");
            return false;
        }
    Stop();
    StartingGuard guard(*this);
    executingRoutine = engine::StartRoutine(*this, Run(repeat, runCount));
    return true;
}

engine::Routine CommandSequence::Run(bool repeat, unsigned run) {
    isExecuting = true;
    do {
        // Records whether this pass has suspended at all, which decides if a repeat needs a
        // frame's pause.
        bool waited = false;
        for (std::size_t index = 0; index < commands.size(); ++index) {
            Trace(index, "starts");
            RunningStep step{this, index, runningStep};
            // The step is linked in only during Invoke and unlinked before any co_await, so the
            // global pointer never refers to a suspended run.
            runningStep = &step;
            CommandResultPtr result = commands[index].Invoke();
            runningStep = step.outer;
            // If run 5 starts a step that calls Execute on this same sequence, runCount becomes 6
            // and run 5 leaves here, without touching executingResult or isExecuting, which now
            // belong to the newer run.
            if (run != runCount) co_return;  // the step stopped or restarted this sequence
            // A command that returns no result counts as done at once.
            if (!result) continue;
            executingResult = result;
            if (!result->IsDone) {
                waited = true;
                co_await ResultWait{result.get()};
                Trace(index, "wait ended");
            }
            // Lets go of the finished step, so a later Stop does not cancel work that has already
            // ended.
            executingResult.reset();
        }
        // A pass whose steps were all done at once, or an empty list, would otherwise repeat
        // within the same frame for ever.
        if (repeat && !waited) co_await engine::WaitNextFrame();
    } while (repeat);
    isExecuting = false;
}

void CommandSequence::Trace(std::size_t step, const char* what) const {
    if (!traceSteps) return;
    // The list may have changed while the step was waited on.
    std::string method = step < commands.size() ? commands[step].command.call.operation : "";
    if (method.empty()) method = "(no command)";
    engine::Log::Info("[commands] " + Object().Path() + " step " + std::to_string(step) + " " + method + " " + what +
                      " at frame " + std::to_string(GetEngine().Clock().FrameCount()));
}

void CommandSequence::ReportStepError(const engine::Component& caller, const std::string& what) {
    // Outside a step's Invoke, for instance when a command is called directly, no sequence is
    // known and the message names the calling component instead.
    if (!runningStep) {
        engine::Log::Error(caller.Object().Path() + " (" + caller.TypeName() + "): " + what);
        return;
    }
    const CommandSequence& sequence = *runningStep->sequence;
    const std::size_t index = runningStep->index;
    // The index is checked because the command may have shortened the list before reporting; the
    // method name is then left empty.
    std::string method = index < sequence.commands.size() ? sequence.commands[index].command.call.operation : "";
    engine::Log::Error(sequence.Object().Path() + ": step " + std::to_string(index) + " (" + method + "): " + what);
}

TQ_REGISTER_COMPONENT(CommandSequence, engine::Component) {
    type.Field("commands", &CommandSequence::commands);
    type.Operation("Execute", &CommandSequence::Execute);
    type.Operation("ExecuteRepeat", &CommandSequence::ExecuteRepeat);
    type.Operation("ExecuteAction", &CommandSequence::ExecuteAction);
    type.Operation("Stop", &CommandSequence::Stop);
    type.Operation("CommandWaitFor", &CommandSequence::CommandWaitFor);
    type.Property("IsExecuting", &CommandSequence::IsExecuting);
}
