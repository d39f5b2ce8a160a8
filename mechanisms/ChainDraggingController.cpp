/*
 * Decides where the chain's mouth should go and when a remote drag may pull. Drag announcements
 * arrive through the static callback list and change currentDraggable and the grabbed point;
 * OnFrame then turns that state into a target and speed for ChainControl, which does the moving in
 * its physics step. Arrival comes back through IsAtTarget, sets isAttached and from there opens
 * the draggable's force gate.
 */
#include "mechanisms/ChainDraggingController.h"

#include <cmath>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/RigidBody2D.h"
#include "mechanisms/RemoteDraggable.h"
#include "player/PlayerCharacter.h"

void ChainDraggingController::OnCreated() { startTime = GetEngine().Clock().Time(); }

void ChainDraggingController::OnEnabled() {
    // The list is static and outlives engines that end without disabling
    // their components: each call checks that the controller still exists.
    subscription = onDraggingChanged.Add(
        [self = SelfRef<ChainDraggingController>()](RemoteDraggable& draggable, bool isStarting) {
            if (ChainDraggingController* controller = self.Get()) controller->OnDraggingChanged(draggable, isStarting);
        });
}

void ChainDraggingController::OnDisabled() {
    onDraggingChanged.Remove(subscription);
    subscription = 0;
}

void ChainDraggingController::OnFirstFrame() {
    // Puts the mouth at its resting point straight away; otherwise it would have to travel there
    // at the free speed.
    if (ChainControl* chain = chainControlRef.Get()) chain->WarpTo(CalculateFreeMovePos());
}

void ChainDraggingController::OnDraggingChanged(RemoteDraggable& draggable, bool isStarting) {
    // The player is halted on both the start and the end of a drag, but only while it is
    // controllable.
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get())
        if (player->Controllable()) player->StopMoving();
    // A start from another body replaces the current one without waiting for its end. When that
    // end arrives later it is no longer current, so it does not clear the new drag.
    const bool isCurrent = currentDraggable.Get() == &draggable;
    if (isCurrent && !isStarting) {
        currentDraggable = {};
        // The mouth is opened here because the free branch of OnFrame does not touch the sprite.
        ShowMouth(mouthOpenSprite);
    } else if (!isCurrent && isStarting) {
        currentDraggable = draggable.SelfRef<RemoteDraggable>();
        const engine::Vector2 at = draggable.DragWorldPosition();
        // Stored in the body's own coordinates, so the point stays on the same spot of the body
        // while it moves and turns.
        dragRelativePos = draggable.GetTransform().InverseTransformPoint({at.x, at.y, 0}).XY();
    }
    // Reached on any announcement, so arrival has to be confirmed again in OnFrame before the drag
    // pulls.
    isAttached = false;
}

engine::Vector3 ChainDraggingController::CalculateFreeMovePos() const {
    const PlayerCharacter* player = PlayerCharacter::Instance.Get();
    if (!player) return GetTransform().Position();
    const engine::Vector3 at = player->GetTransform().Position();
    const double time = GetEngine().Clock().Time() - startTime;
    const float s = static_cast<float>(std::sin(time * sineFrequencyWhenFree));
    // With the default offsets, a player at (3, 1) facing left and a sine of 1, the result is x =
    // 3 - 0.8 = 2.2 and y = 1 + 0.3 + 0.6 = 1.9. At 0.2 radians per second one full bob takes
    // about 31 s.
    return at + engine::Vector3{posOffsetWhenFree.x * (player->FaceRight() ? 1.0f : -1.0f),
                                sineAmpWhenFree * s + posOffsetWhenFree.y, 0};
}

void ChainDraggingController::BreakChainAndMoveOut() {
    ChainControl* chain = chainControlRef.Get();
    if (!chain) return;
    chain->Object().SetParent(nullptr);
    // Two bodies may need releasing: one on the chain control's own object, if it has one, and the
    // last link.
    if (auto* body = chain->Object().FindComponent<engine::RigidBody2D>()) body->SetBodyType(engine::BodyType2D::Dynamic);
    if (engine::RigidBody2D* link = chain->lastchain.Get()) link->SetBodyType(engine::BodyType2D::Dynamic);
}

void ChainDraggingController::OnFrame() {
    ChainControl* chain = chainControlRef.Get();
    if (!chain) return;
    // The reference is resolved anew each frame, so a draggable that has been destroyed counts as
    // no drag and the chain heads back to the player.
    if (RemoteDraggable* draggable = currentDraggable.Get()) {
        // Recomputed each frame because the body can move while the mouth is still on its way or
        // already holding it.
        chain->target = draggable->GetTransform().TransformPoint({dragRelativePos.x, dragRelativePos.y, 0});
        chain->Speed(toObjectMaxSpeed);
        // Once attached it stays so until the next drag change, however far
        // the body runs ahead of the chain.
        if (!isAttached) isAttached = chain->IsAtTarget();
        // Passed on each frame, false included, so the body gets no pull while the mouth is still
        // reaching.
        draggable->AllowApplyForce(isAttached);
        ShowMouth(isAttached ? mouthCloseSprite : mouthOpenSprite);
    } else {
        chain->target = CalculateFreeMovePos();
        chain->Speed(freeMoveMaxSpeed);
    }
}

void ChainDraggingController::ShowMouth(const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::SpriteRenderer* mouth = mouthSpriteRendererRef.Get()) mouth->sprite = sprite;
}

TQ_REGISTER_COMPONENT(ChainDraggingController, engine::Component) {
    type.Field("chainControlRef", &ChainDraggingController::chainControlRef);
    type.Field("mouthSpriteRendererRef", &ChainDraggingController::mouthSpriteRendererRef);
    type.Field("mouthCloseSprite", &ChainDraggingController::mouthCloseSprite);
    type.Field("mouthOpenSprite", &ChainDraggingController::mouthOpenSprite);
    type.Field("posOffsetWhenFree", &ChainDraggingController::posOffsetWhenFree);
    type.Field("sineAmpWhenFree", &ChainDraggingController::sineAmpWhenFree);
    type.Field("sineFrequencyWhenFree", &ChainDraggingController::sineFrequencyWhenFree);
    type.Field("toObjectMaxSpeed", &ChainDraggingController::toObjectMaxSpeed);
    type.Field("freeMoveMaxSpeed", &ChainDraggingController::freeMoveMaxSpeed);
    // The drag state dragRelativePos, isAttached and currentDraggable is registered next to the
    // settings; startTime and subscription are not, as OnCreated and OnEnabled set them afresh.
    type.Field("dragRelativePos", &ChainDraggingController::dragRelativePos);
    type.Field("isAttached", &ChainDraggingController::isAttached);
    type.Operation("BreakChainAndMoveOut", &ChainDraggingController::BreakChainAndMoveOut);
    type.Field("currentDraggable", &ChainDraggingController::currentDraggable);
}
