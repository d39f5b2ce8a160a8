/*
 * Carries out the single steps of a cutscene: a command resolves its references, applies or starts
 * one change, and returns a CommandResult telling the sequence to go on or wait. A reference the
 * step cannot do without goes to ConfigurationError, which logs and lets the sequence continue;
 * other missing targets are passed over silently. The tweening commands hand their tween to
 * TweenResult, which decides about waiting and cancelling. The bobbing motion runs as a routine on
 * this component instead, so its step is done while the motion continues. The registration at the
 * end ties the methods to the names that steps call.
 */
#include "commands/CommandCommon.h"

#include <cmath>

#include "commands/ICommandCondition.h"
#include "engine/object/EngineContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/sched/Ease.h"
#include "engine/sched/Tweens.h"
#include "utils/GameMusicController.h"
#include "utils/VeskSceneTransitionHelper.h"

using engine::Ref;
using engine::Transform;

CommandResultPtr CommandCommon::Spawn(engine::LoadedByName<engine::TemplateRef> obj, Ref<Transform> position) {
    if (!obj) return ConfigurationError(obj.Missing("object template") + " to spawn");
    Transform* at = position.Get();
    if (!at) return ConfigurationError("no position to spawn at");
    obj.value->Instantiate(at->Position(), at->Rotation());
    return CommandResult::CreateDone();
}

CommandResultPtr CommandCommon::DestroyObj(Ref<engine::SceneObject> obj) {
    // A reference that is empty or whose object is already gone counts as success, so destroying
    // twice is harmless.
    if (engine::SceneObject* object = obj.Get()) object->Destroy();
    return CommandResult::CreateDone();
}

CommandResultPtr CommandCommon::MoveTo(Ref<Transform> transform, Ref<Transform> destination, float time, bool block) {
    Transform* to = destination.Get();
    // Without a destination the step ends at once, even with `block`, since there is nothing to
    // time.
    if (!to) return ConfigurationError("no destination");
    engine::Tween tween;
    // When nothing is there to move, `tween` stays inactive and TweenResult falls back to a plain
    // timer, which keeps the sequence's timing.
    if (Transform* moved = transform.Get())
        tween = engine::Tweens::Move(*moved, to->Position(), time).SetEase(engine::Ease::Linear);
    return TweenResult(tween, time, block);
}

CommandResultPtr CommandCommon::LocalScaleFactorTo(Ref<Transform> transform, float scaleFactor, float time,
                                                   bool block) {
    engine::Tween tween;
    // The factor applies to the scale at this moment, so repeated steps multiply: scale 2 with
    // factor 1.5 ends at 3, and a second run at 4.5.
    if (Transform* scaled = transform.Get())
        tween = engine::Tweens::ScaleLocal(*scaled, scaled->LocalScale() * scaleFactor, time)
                    .SetEase(engine::Ease::Linear);
    return TweenResult(tween, time, block);
}

CommandResultPtr CommandCommon::SetLocalScaleX(Ref<Transform> transform, float scale) {
    if (Transform* scaled = transform.Get()) {
        engine::Vector3 local = scaled->LocalScale();
        // Sets an absolute value, not a factor, and keeps y and z; -1 mirrors an object whose x
        // scale was 1.
        local.x = scale;
        scaled->SetLocalScale(local);
    }
    return CommandResult::CreateDone();
}

CommandResultPtr CommandCommon::LerpSpriteAlpha(Ref<Transform> target, float targetAlpha, float time, bool block) {
    Transform* faded = target.Get();
    if (!faded) return ConfigurationError("no target to fade");
    engine::Tween tween;
    // An object without a sprite is no error: a blocking step still waits `time`.
    if (auto* sprite = faded->Object().FindComponent<engine::SpriteRenderer>())
        tween = engine::SpriteTweens::FadeTo(*sprite, targetAlpha, time).SetEase(engine::Ease::Linear);
    return TweenResult(tween, time, block);
}

CommandResultPtr CommandCommon::WaitForCondition(Ref<Transform> conditionsObject, bool invertCondition) {
    Transform* object = conditionsObject.Get();
    if (!object) return ConfigurationError("no conditions object");
    // Held as a Ref, not a raw pointer, because the closure below outlives this call and the
    // component may be destroyed meanwhile.
    Ref<engine::Component> condition;
    for (const auto& component : object->Object().Components())
        if (dynamic_cast<ICommandCondition*>(component.get())) {
            // The first matching component in the object's order decides; later ones are never
            // asked.
            condition = component->SelfRef();
            break;
        }
    if (!condition) return ConfigurationError("'" + object->Object().Path() + "' has no condition component");
    return CommandResult::CreateWaitUntil([condition, invertCondition] {
        // A condition destroyed while waited on ends the wait rather than hold
        // the sequence for ever.
        auto* answer = dynamic_cast<ICommandCondition*>(condition.Get());
        return !answer || answer->IsConditionSatisfied() != invertCondition;
    });
}

CommandResultPtr CommandCommon::OverrideSceneTransitoinTime(float inTime, float outTime) {
    auto helper = VeskUtils::VeskSceneTransitionHelper::Instance();
    if (!helper) return ConfigurationError("no scene transition helper");
    // Written to the shared helper, so the times stay in force after this sequence ends, until
    // something sets them again.
    helper->maskFadeInTime = inTime;
    helper->maskFadeOutTime = outTime;
    return CommandResult::CreateDone();
}

CommandResultPtr CommandCommon::FadeOut(float time, bool block) {
    auto helper = VeskUtils::VeskSceneTransitionHelper::Instance();
    VeskUtils::VeskFadingUI* mask = helper ? helper->maskUI.Get() : nullptr;
    if (!mask) return ConfigurationError("no scene transition mask");
    mask->Object().SetActive(true);
    mask->FadeOut(time);
    // The wait is a separate timer of the same length as the fade; the mask itself is not asked
    // whether it has finished.
    return block ? CommandResult::CreateWaitFor(time) : CommandResult::CreateDone();
}

CommandResultPtr CommandCommon::FadeIn(float time, bool block) {
    auto helper = VeskUtils::VeskSceneTransitionHelper::Instance();
    VeskUtils::VeskFadingUI* mask = helper ? helper->maskUI.Get() : nullptr;
    if (!mask) return ConfigurationError("no scene transition mask");
    mask->Object().SetActive(true);
    mask->FadeIn(time);
    return block ? CommandResult::CreateWaitFor(time) : CommandResult::CreateDone();
}

CommandResultPtr CommandCommon::StartPlayMusicClip(engine::LoadedByName<std::shared_ptr<engine::AudioClip>> audioClip) {
    if (!audioClip) return ConfigurationError(audioClip.Missing("audio clip"));
    auto music = VeskUtils::GameMusicController::Instance();
    if (!music) return ConfigurationError("no music controller");
    music->PlayIfNot(std::move(audioClip.value), true);
    return CommandResult::CreateDone();
}

CommandResultPtr CommandCommon::StartSinMoveY(Ref<Transform> target, float frequency, float amplitude,
                                              float lastTime) {
    if (!target) return ConfigurationError("no target to move");
    // The routine belongs to this component, not to the sequence, and the returned result has no
    // Stop, so stopping the sequence does not end the motion.
    engine::StartRoutine(*this, SinMove(target, frequency, {0, amplitude, 0}, 0, lastTime));
    return CommandResult::CreateDone();
}

// The parameters are taken by value because the routine goes on after its caller has returned.
engine::Routine CommandCommon::SinMove(Ref<Transform> target, float frequency, engine::Vector3 amplitude, float phase,
                                       float lastTime) {
    float t = 0;
    Transform* start = target.Get();
    if (!start) co_return;
    const engine::Vector3 origin = start->Position();
    // Turns cycles per second into radians per second: frequency 0.5 gives one full swing in 2
    // seconds.
    const float w = frequency * 6.2831855f;
    while (true) {
        // Looked up again after each wait, as the target may have been destroyed between frames.
        Transform* moved = target.Get();
        // Tested before time advances, so the last move can lie past `lastTime`: with frames of
        // 0.25 and `lastTime` 0.9, the moves use t = 0.25, 0.5, 0.75 and 1.0.
        if (t >= lastTime || !moved) co_return;
        t += GetEngine().Clock().FrameDeltaTime();
        // Computed from the fixed origin, so no error builds up, but this also overwrites movement
        // of the target made elsewhere, on every axis.
        moved->SetPosition(origin + amplitude * std::sin(t * w + phase));
        co_await engine::WaitNextFrame();
    }
}

TQ_REGISTER_COMPONENT(CommandCommon, CommandBehaviourBase) {
    type.Operation("Spawn", &CommandCommon::Spawn);
    type.Operation("DestroyObj", &CommandCommon::DestroyObj);
    type.Operation("MoveTo", &CommandCommon::MoveTo);
    type.Operation("LocalScaleFactorTo", &CommandCommon::LocalScaleFactorTo);
    type.Operation("SetLocalScaleX", &CommandCommon::SetLocalScaleX);
    type.Operation("LerpSpriteAlpha", &CommandCommon::LerpSpriteAlpha);
    type.Operation("WaitForCondition", &CommandCommon::WaitForCondition);
    type.Operation("OverrideSceneTransitoinTime", &CommandCommon::OverrideSceneTransitoinTime);
    type.Operation("FadeOut", &CommandCommon::FadeOut);
    type.Operation("FadeIn", &CommandCommon::FadeIn);
    type.Operation("StartPlayMusicClip", &CommandCommon::StartPlayMusicClip);
    type.Operation("StartSinMoveY", &CommandCommon::StartSinMoveY);
}
