/*
 * Listens to the character on its own object and passes the events on to the animator, while the
 * facing is polled each frame and compared with the last one shown. Phase changes and scaling are
 * separate operations that act directly on the phase objects and the graphics root. The listener
 * ids are gathered at creation and used on destruction to take each callback out of the list it
 * was added to.
 */
#include "player/PlayerAnimationController.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/sched/Tweens.h"
#include "player/PlayerCharacter.h"

void PlayerAnimationController::OnCreated() {
    PlayerCharacter* character = Object().FindComponent<PlayerCharacter>();
    if (!character) {
        engine::Log::Error("PlayerAnimationController '" + Object().Path() + "': no PlayerCharacter on its object");
        return;
    }
    playerCharacterRef = character->SelfRef<PlayerCharacter>();
    // The callbacks sit in the character's lists, so each one tests this reference before it
    // touches the component.
    auto self = SelfRef<PlayerAnimationController>();
    // Only taking hold of something sets a trigger; the change to an empty hand is ignored.
    listeners.handHold = character->onHandHoldChanged.Add([self](bool holding) {
        if (self && holding) self->SetTrigger("Hold");
    });
    listeners.isMoving = character->onIsMovingChanged.Add([self](bool moving) {
        if (!self) return;
        if (engine::Animator* animator = self->animatorRef.Get()) animator->SetBool("IsWalking", moving);
    });
    listeners.refuse = character->onRefuse.Add([self] {
        if (self) self->SetTrigger("Refuse");
    });
    listeners.interact = character->onInteract.Add([self](bool high) {
        if (self) self->SetTrigger(high ? "Reach" : "Pick");
    });
    listeners.put = character->onPut.Add([self] {
        if (self) self->SetTrigger("Put");
    });
    listeners.destroy = character->onDestroy.Add([self] {
        if (self) self->SetTrigger("Destroy");
    });
    prevFaceRight = character->FaceRight();
    // OnFrame acts only on a change of facing, so the first one has to be applied here.
    UpdateGraphicDirection();
}

void PlayerAnimationController::OnFrame() {
    if (const PlayerCharacter* character = playerCharacterRef.Get())
        if (character->FaceRight() != prevFaceRight) UpdateGraphicDirection();
}

void PlayerAnimationController::OnDestroyed() { Unsubscribe(); }

void PlayerAnimationController::Unsubscribe() {
    PlayerCharacter* character = playerCharacterRef.Get();
    // Covers both a character destroyed earlier, whose lists went with it, and a creation that
    // found none and added no callbacks.
    if (!character) return;
    character->onHandHoldChanged.Remove(listeners.handHold);
    character->onIsMovingChanged.Remove(listeners.isMoving);
    character->onRefuse.Remove(listeners.refuse);
    character->onInteract.Remove(listeners.interact);
    character->onPut.Remove(listeners.put);
    character->onDestroy.Remove(listeners.destroy);
    listeners = {};
}

void PlayerAnimationController::SetTrigger(const char* trigger) {
    if (engine::Animator* animator = animatorRef.Get()) animator->SetTrigger(trigger);
}

void PlayerAnimationController::UpdateGraphicDirection() {
    const PlayerCharacter* character = playerCharacterRef.Get();
    // Without a character the facing counts as left, the side that is not mirrored.
    const bool faceRight = character && character->FaceRight();
    if (engine::Transform* root = graphcRoot.Get()) {
        engine::Vector3 scale = root->LocalScale();
        // Dropping the old sign first makes repeated calls harmless: an x scale of -0.5 stays -0.5
        // when facing right and becomes 0.5 when facing left.
        scale.x = std::fabs(scale.x) * (faceRight ? -1.0f : 1.0f);
        root->SetLocalScale(scale);
    }
    prevFaceRight = faceRight;
}

void PlayerAnimationController::LerpScale(float scale, float time, std::function<void()> onComplete) {
    engine::Transform* root = graphcRoot.Get();
    // Without a root there is no tween, and onComplete is not called.
    if (!root) return;
    // The sign goes into the tween's target so that the graphics keep their side: scale 2 facing
    // right ends at -2, 2, 2. A positive x there would turn them round on the way.
    const float side = prevFaceRight ? -1.0f : 1.0f;
    engine::Tween tween = engine::Tweens::ScaleLocal(*root, {side * scale, scale, scale}, time);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

void PlayerAnimationController::ChangeToPhase(int toPhase) { ChangeToPhase(toPhase, false); }

void PlayerAnimationController::ChangeToPhase(int toPhase, bool animated) {
    if (toPhase < 0 || static_cast<std::size_t>(toPhase) >= phaseSprites.size()) {
        engine::Log::Error("PlayerAnimationController '" + Object().Path() + "': phase " + std::to_string(toPhase) +
                           " is outside the " + std::to_string(phaseSprites.size()) + " phaseSprites");
        return;
    }
    // The first active phase object counts as the current phase; if none is active, phase 0 is
    // assumed.
    int fromPhase = 0;
    for (std::size_t i = 0; i < phaseSprites.size(); ++i) {
        const engine::SceneObject* phase = phaseSprites[i].Get();
        if (phase && phase->ActiveSelf()) {
            fromPhase = static_cast<int>(i);
            break;
        }
    }
    if (!animated) {
        // Hiding comes before showing, because a change to the phase already shown would otherwise
        // leave it hidden.
        ShowPhase(fromPhase, false);
        ShowPhase(toPhase, true);
        return;
    }
    engine::StartRoutine(*this, FlashPhases(fromPhase, toPhase, changeSpriteAnimationFlashCount,
                                            changeSpriteAnimationTime, lastChangeSpriteTime));
}

engine::Routine PlayerAnimationController::FlashPhases(int fromPhase, int toPhase, int flashCount, float flashTime,
                                                       float lastChangeTime) {
    // Each flash has two waits, so the time is split by twice the count: 2 s and 8 flashes give
    // 0.125 s a wait. A count of 0 or less skips both the division and the loop, which leaves the
    // last wait and the final switch.
    const double interval = flashCount > 0 ? flashTime / (2.0 * flashCount) : 0.0;
    for (int i = 0; i < flashCount; ++i) {
        co_await engine::WaitSeconds(interval);
        ShowPhase(toPhase, true);
        ShowPhase(fromPhase, false);
        co_await engine::WaitSeconds(interval);
        // Each round ends on the old phase, so that one is visible during the last wait, before
        // the new phase stays.
        ShowPhase(fromPhase, true);
        ShowPhase(toPhase, false);
    }
    co_await engine::WaitSeconds(lastChangeTime);
    ShowPhase(fromPhase, false);
    ShowPhase(toPhase, true);
}

void PlayerAnimationController::ShowPhase(int phase, bool visible) {
    // An index outside the list, or an entry whose object is gone, is passed over, so a flash that
    // is under way simply continues.
    if (phase < 0 || static_cast<std::size_t>(phase) >= phaseSprites.size()) return;
    if (engine::SceneObject* object = phaseSprites[static_cast<std::size_t>(phase)].Get()) object->SetActive(visible);
}

TQ_REGISTER_COMPONENT(PlayerAnimationController, engine::Component) {
    using Self = PlayerAnimationController;
    type.Field("animatorRef", &Self::animatorRef);
    type.Field("graphcRoot", &Self::graphcRoot);
    type.Field("changeSpriteAnimationTime", &Self::changeSpriteAnimationTime);
    type.Field("lastChangeSpriteTime", &Self::lastChangeSpriteTime);
    type.Field("changeSpriteAnimationFlashCount", &Self::changeSpriteAnimationFlashCount);
    type.Field("phaseSprites", &Self::phaseSprites);
    type.Field("prevFaceRight", &Self::prevFaceRight);
    type.Operation("UpdateGraphicDirection", &Self::UpdateGraphicDirection);
    type.Operation("ChangeToPhase", static_cast<void (Self::*)(int)>(&Self::ChangeToPhase));
    type.Operation("ChangeToPhase", static_cast<void (Self::*)(int, bool)>(&Self::ChangeToPhase));
    // The registered form has no onComplete parameter, so the tween runs with the empty default.
    type.Operation("LerpScale", +[](Self& self, float scale, float time) { self.LerpScale(scale, time); });
    type.Property("PlayerAnimator", &Self::PlayerAnimator);
}
