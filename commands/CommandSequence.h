#pragma once
// A scripted sequence: steps run one after another, each waiting until its
// command's result is done before the next starts.
//
// Steps whose results are done at once follow each other without a frame in
// between, and the first of them run inside the start call itself, up to the
// first result that is not done. A result that is not done is asked whether
// to keep waiting once per frame from the next frame on. Every start stops a
// run in progress first, so a sequence has at most one run; stopping ends the
// run where it waits and calls the awaited result's Stop. Work that a command
// started without a Stop action (a walk, a fade, a music clip) goes on.
//
// With repetition the list is read anew on every pass; a pass in which no
// step waited is followed by one frame, so such a run never spins inside a
// frame. The list must not be changed while one of its steps runs.
//
// A sequence whose start call is still running further up (its first steps
// start it again, directly or through other sequences) is not started again
// inside it: the step that asks logs the chain of steps and goes on.
#include <string>
#include <vector>

#include "commands/CommandResult.h"
#include "commands/ICommandAction.h"
#include "commands/PlayerCommandEntry.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sched/Routine.h"

using CommandList = std::vector<PlayerCommandEntry>;

class CommandSequence : public engine::Component, public ICommandAction {
    TQ_REFLECT(CommandSequence)
public:
    void Execute();
    void ExecuteRepeat();
    // As Execute; the result is done on the first frame after the run ended,
    // normally or by Stop (or because the sequence's object went away), and
    // at once when the start was refused (see above).
    CommandResultPtr ExecuteAction() override;
    void Stop();
    // A step that waits `second` seconds.
    CommandResultPtr CommandWaitFor(float second);

    bool IsExecuting() const { return isExecuting; }

    // Where a command called by a step reports a configuration error:
    // "<sequence object path>: step <index> (<operation>): <what>". Outside a
    // step, `caller` names the command's own object.
    static void ReportStepError(const engine::Component& caller, const std::string& what);

    // Logs each step as it starts and as its wait ends (the --trace commands
    // option of the executable).
    static inline bool traceSteps = false;

    CommandList commands;

private:
    engine::Routine Run(bool repeat, unsigned run);
    // False (and an error line) when this sequence is already starting further up.
    bool Start(bool repeat);
    void Trace(std::size_t step, const char* what) const;

    engine::RoutineHandle executingRoutine;
    CommandResultPtr executingResult;
    bool isExecuting = false;
    // Tells a run that a later start or stop has replaced it, also while one
    // of its own steps is running.
    unsigned runCount = 0;
};
