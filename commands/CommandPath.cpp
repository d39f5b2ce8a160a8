/*
 * Moves a target along the path by one tween per call, with currentIndex carrying the place
 * between calls. A blocking step waits on a timer that completes the tween at its end.
 */
#include "commands/CommandPath.h"

#include "engine/sched/Tweens.h"

CommandResultPtr CommandPath::MoveNext(engine::Ref<engine::Transform> target, float moveTime, bool block) {
    // Must come before the index is advanced, since the remainder by a size of zero is undefined.
    if (pathPoint.empty()) return CommandResult::CreateDone();
    engine::Transform* moved = target.Get();
    if (!moved) return ConfigurationError("no target to move along the path");
    // With three points the calls go to 1, 2, 0, 1. The index moves on even when the point turns
    // out to be missing, so the next call tries the one after it; a missing target leaves it
    // unchanged.
    currentIndex = (currentIndex + 1) % static_cast<int>(pathPoint.size());
    engine::Transform* point = pathPoint[static_cast<std::size_t>(currentIndex)].Get();
    if (!point) return ConfigurationError("path point " + std::to_string(currentIndex) + " is missing");
    engine::Tween tween = engine::Tweens::Move(*moved, point->Position(), moveTime);
    if (!block) return CommandResult::CreateDone();
    // No Stop: a stopped sequence lets the step finish; the next step sees
    // the tween's end value.
    return CommandResult::CreateWaitFor(moveTime, [tween]() mutable { tween.Complete(); });
}

TQ_REGISTER_COMPONENT(CommandPath, CommandBehaviourBase) {
    type.Field("pathPoint", &CommandPath::pathPoint);
    type.Operation("MoveNext", &CommandPath::MoveNext);
    type.Property("currentIndex", &CommandPath::CurrentIndex);
}
