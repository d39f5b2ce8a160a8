#pragma once
// What a cutscene command gives back: whether its work is done, and how to
// cancel that work when the sequence waiting on it is stopped.
//
//     return CommandResult::CreateWaitFor(time);                     // done after `time`
//     return CommandResult::CreateWaitUntil([door] { return door.IsOpen(); });
//
// Any routine can co_await a result (it is a Waitable: asked once per frame
// whether to keep waiting). Results are shared: the command's closures and
// the waiting sequence hold the same one. A result made for a timer or a
// per-frame poll ends that timer when the last holder lets it go.
#include <functional>
#include <memory>

#include "engine/sched/TimerHandle.h"

class CommandResult;
using CommandResultPtr = std::shared_ptr<CommandResult>;

class CommandResult {
public:
    CommandResult() = default;
    ~CommandResult();
    CommandResult(const CommandResult&) = delete;
    CommandResult& operator=(const CommandResult&) = delete;

    // If checkIsDone is present, IsDone takes its value first.
    bool CheckKeepWaiting();
    // The routines' waiting protocol; the same as CheckKeepWaiting.
    bool KeepWaiting() { return CheckKeepWaiting(); }

    static CommandResultPtr CreateDone();
    // Done once `second` seconds of game time have passed, waited on or not.
    static CommandResultPtr CreateWaitFor(float second);
    // The same; `atEnd` runs just before IsDone is set (a tween command
    // completes its tween there, so that the next step sees the end value).
    static CommandResultPtr CreateWaitFor(float second, std::function<void()> atEnd);
    // From the next frame on, once per frame, IsDone := isDoneAction(),
    // waited on or not; the polling ends once it answered true.
    static CommandResultPtr CreateWaitFor(std::function<bool()> isDoneAction);
    // checkIsDone is asked only when the result is asked whether to keep waiting.
    static CommandResultPtr CreateWaitUntil(std::function<bool()> checkIsDone);

    bool IsDone = true;
    // Cancels the command's work; may be empty.
    std::function<void()> Stop;
    std::function<bool()> checkIsDone;

private:
    engine::TimerHandle timer;
};
