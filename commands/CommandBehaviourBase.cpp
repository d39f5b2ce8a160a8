#include "commands/CommandBehaviourBase.h"

#include "commands/CommandSequence.h"
#include "engine/sched/Tween.h"

CommandResultPtr CommandBehaviourBase::ConfigurationError(const std::string& what) const {
    CommandSequence::ReportStepError(*this, what);
    return CommandResult::CreateDone();
}

CommandResultPtr CommandBehaviourBase::TweenResult(engine::Tween tween, float time, bool block) {
    if (!block) return CommandResult::CreateDone();
    if (!tween.IsActive()) return CommandResult::CreateWaitFor(time);
    // The timer runs before the tweens in a frame: without completing the
    // tween here, the next step would see the value of the frame before.
    CommandResultPtr result = CommandResult::CreateWaitFor(time, [tween]() mutable { tween.Complete(); });
    result->Stop = [tween]() mutable { tween.Kill(); };
    return result;
}

TQ_REGISTER_COMPONENT(CommandBehaviourBase, engine::Component) {}
