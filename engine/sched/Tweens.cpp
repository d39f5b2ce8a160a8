/*
 * Builds the state object for each kind of tween and hands it to the runner of an engine, which
 * stamps the start time and returns the handle. Transform and punch tweens use their target's own
 * engine; the others, which only get functions and a tie, use the current engine. Nothing is
 * stepped here, so an ease or completion chained onto the result still takes effect.
 */
#include "engine/sched/Tweens.h"

#include <memory>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/sched/AlphaTween.h"
#include "engine/sched/ProgressTween.h"
#include "engine/sched/PunchTween.h"
#include "engine/sched/Scheduler.h"
#include "engine/sched/SequenceState.h"
#include "engine/sched/TransformTween.h"
#include "engine/sched/ValueTween.h"

namespace engine {

namespace {

Tween Start(EngineContext& engine, std::shared_ptr<TweenState> tween, float duration, LifeTie tie = {}) {
    tween->duration = duration;
    // An untied argument must not overwrite the tie a tween set in its own constructor, as
    // TransformTween does; without that tie the runner could not tell that the target is gone.
    if (tie.IsTied()) tween->tie = tie;
    return Scheduler::Of(engine).GetTweens().Add(std::move(tween));
}

Tween StartTransform(Transform& target, TransformTween::Property property, Vector3 to, float duration) {
    return Start(target.Object().GetEngine(), std::make_shared<TransformTween>(target, property, to), duration);
}

}  // namespace

Tween Tweens::Move(Transform& target, Vector3 to, float duration) {
    return StartTransform(target, TransformTween::Property::Position, to, duration);
}

Tween Tweens::MoveLocal(Transform& target, Vector3 to, float duration) {
    return StartTransform(target, TransformTween::Property::LocalPosition, to, duration);
}

Tween Tweens::ScaleLocal(Transform& target, Vector3 to, float duration) {
    return StartTransform(target, TransformTween::Property::LocalScale, to, duration);
}

Tween Tweens::PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Start(target.Object().GetEngine(), std::make_shared<PunchTween>(target, punch, vibrato, elasticity),
                 duration);
}

Tween Tweens::MakeFloat(LifeTie tie, std::function<float()> getter, std::function<void(float)> setter, float to,
                        float duration) {
    // The tie is what protects the getter and setter: the runner and Tween::Complete() check it
    // before Goto(), so neither function is called for a destroyed target.
    return Start(EngineContext::Current(), std::make_shared<ValueTween<float>>(std::move(getter), std::move(setter), to),
                 duration, tie);
}

Tween Tweens::MakeColor(LifeTie tie, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                        float duration) {
    return Start(EngineContext::Current(), std::make_shared<ValueTween<Color>>(std::move(getter), std::move(setter), to),
                 duration, tie);
}

Tween Tweens::MakeAlpha(LifeTie tie, std::function<Color()> getter, std::function<void(Color)> setter,
                        float alpha, float duration) {
    return Start(EngineContext::Current(), std::make_shared<AlphaTween>(std::move(getter), std::move(setter), alpha),
                 duration, tie);
}

Tween Tweens::MakeProgress(LifeTie tie, std::function<void(float)> apply, float duration) {
    return Start(EngineContext::Current(), std::make_shared<ProgressTween>(std::move(apply)), duration, tie);
}

Sequence Tweens::NewSequence() {
    auto sequence = std::make_shared<SequenceState>();
    // The state is passed as a copy of the pointer, so the runner and the returned Sequence share
    // one record. The duration starts at 0 because the sequence is still empty.
    Start(EngineContext::Current(), sequence, 0);
    return Sequence(std::move(sequence));
}

}  // namespace engine
