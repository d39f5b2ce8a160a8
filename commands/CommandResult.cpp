/*
 * Builds results that finish in one of two ways: a timer sets IsDone by itself, or a condition is
 * evaluated when the waiting side asks. Timer callbacks hold the result weakly, so they do not
 * keep it alive.
 */
#include "commands/CommandResult.h"

#include "engine/sched/Timers.h"

// Ends the timer with its result, so an abandoned wait does not run `atEnd` later.
CommandResult::~CommandResult() { timer.Dispose(); }

bool CommandResult::CheckKeepWaiting() {
    if (checkIsDone) IsDone = checkIsDone();
    return !IsDone;
}

CommandResultPtr CommandResult::CreateDone() { return std::make_shared<CommandResult>(); }

CommandResultPtr CommandResult::CreateWaitFor(float second) { return CreateWaitFor(second, {}); }

CommandResultPtr CommandResult::CreateWaitFor(float second, std::function<void()> atEnd) {
    auto result = std::make_shared<CommandResult>();
    result->IsDone = false;
    std::weak_ptr<CommandResult> weak = result;
    result->timer = engine::Timers::After(second, [weak, atEnd = std::move(atEnd)] {
        // The lock keeps the result alive through `atEnd`, even if that lets go of the last other
        // holder.
        auto held = weak.lock();
        if (!held) return;
        if (atEnd) atEnd();
        held->IsDone = true;
    });
    return result;
}

CommandResultPtr CommandResult::CreateWaitFor(std::function<bool()> isDoneAction) {
    auto result = std::make_shared<CommandResult>();
    result->IsDone = false;
    std::weak_ptr<CommandResult> weak = result;
    result->timer = engine::Timers::EveryFrame([weak, isDone = std::move(isDoneAction)](long long) {
        auto held = weak.lock();
        // Once done, the result is not polled again, so a true answer cannot turn back to false.
        if (!held || held->IsDone) return;
        held->IsDone = isDone();
        if (held->IsDone) held->timer.Dispose();
    });
    return result;
}

CommandResultPtr CommandResult::CreateWaitUntil(std::function<bool()> checkIsDone) {
    auto result = std::make_shared<CommandResult>();
    result->IsDone = false;
    result->checkIsDone = std::move(checkIsDone);
    return result;
}
