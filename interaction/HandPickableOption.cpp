/*
 * Links taps on a held object to its two buttons, and taps on those buttons to the player's drop
 * or destroy action. A listener on the held object's callback list runs Open, while a ground tap
 * or an accepted button tap runs Close. The held object's permissions are read on opening, for the
 * tint, and again on the button tap, which decides. A refused tap leaves the dialog open, so the
 * other button can still be used.
 */
#include "interaction/HandPickableOption.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/object/EngineContext.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sched/Tweens.h"
#include "game/Messenger.h"
#include "player/PlayerCharacter.h"

void HandPickableOption::OnCreated() {
    // Covers a reference written straight into the registered field, which bypasses the setter
    // that would attach the listener.
    ListenTo(pickableRef.Get());
    Messenger::NavigationClicked.Subscribe(
        [self = SelfRef<HandPickableOption>()](const engine::Vector2&) {
            if (HandPickableOption* option = self.Get()) option->Close();
        },
        Object().SelfRef());
}

void HandPickableOption::OnDestroyed() { StopListening(); }

void HandPickableOption::OnAfterFrame() {
    engine::Transform& transform = GetTransform();
    const engine::Transform* parent = transform.Parent();
    // Reads the parent's scale, not the dialog's own world scale, which already contains the
    // correction made here. With a parent x of -1, a local 0.5 becomes -0.5 and the product is
    // +0.5 again; once the sign fits, nothing is written.
    const bool mirrored = parent && parent->LossyScale().x < 0;
    const engine::Vector3 scale = transform.LocalScale();
    const float x = mirrored ? -std::fabs(scale.x) : std::fabs(scale.x);
    if (x != scale.x) transform.SetLocalScale({x, scale.y, scale.z});
}

void HandPickableOption::PickableRef(engine::Ref<IHeldObject> value) {
    // Must come before the assignment: the listener id belongs to the old object's list, which is
    // found through pickableRef.
    StopListening();
    pickableRef = value;
    ListenTo(pickableRef.Get());
}

void HandPickableOption::ListenTo(IHeldObject* pickable) {
    if (!pickable) return;
    // Captures a reference instead of this, so a call arriving after the dialog is destroyed does
    // nothing.
    openListener = pickable->OnInteractedOnHand().Add([self = SelfRef<HandPickableOption>()] {
        if (HandPickableOption* option = self.Get()) option->Open();
    });
}

void HandPickableOption::StopListening() {
    if (IHeldObject* previous = pickableRef.Get(); previous && openListener != 0)
        previous->OnInteractedOnHand().Remove(openListener);
    // Zero means no listener, so a repeated call removes nothing, and an object that is already
    // gone leaves no stale id behind.
    openListener = 0;
}

void HandPickableOption::Open() {
    PlayerCharacter* player = PlayerCharacter::Instance.Get();
    if (!player || !player->Controllable()) return;
    const IHeldObject* pickable = pickableRef.Get();
    ShowButton(destroyDialogRef.Get(), pickable && pickable->AllowDestory());
    ShowButton(dropDialogRef.Get(), pickable && pickable->AllowDrop());
    player->StopMoving();
}

void HandPickableOption::ShowButton(engine::SceneObject* button, bool allowed) const {
    if (!button) return;
    button->SetActive(true);
    // Tappable either way: a button that is not offered answers with a refusal.
    if (auto* collider = button->FindComponentInDescendants<engine::Collider2D>(true)) collider->SetEnabled(true);
    // Written in both cases, since white also clears the tint left by an earlier opening.
    if (auto* sprite = button->FindComponentInDescendants<engine::SpriteRenderer>(true))
        sprite->color = allowed ? engine::Color::White() : disableColor;
}

void HandPickableOption::Close() {
    if (engine::SceneObject* button = destroyDialogRef.Get()) button->SetActive(false);
    if (engine::SceneObject* button = dropDialogRef.Get()) button->SetActive(false);
}

void HandPickableOption::Refuse(engine::SceneObject* button) {
    if (!button) return;
    if (IHeldObject* pickable = pickableRef.Get())
        engine::Log::Info(pickable->HeldComponent().Object().Name() + ": refused, it stays in the hand");
    // A shake still running ends where it began, so shakes never add up.
    if (refusalShake.IsActive()) refusalShake.Complete();
    refusalShake = engine::Tweens::PunchPosition(button->GetTransform(), {0.12f, 0, 0}, 0.4f, 8, 1);
    if (refusedAudio)
        GetEngine().Service<engine::Audio>().PlayClipAtPoint(refusedAudio, button->GetTransform().Position());
}

void HandPickableOption::OnDropClicked() {
    if (const IHeldObject* pickable = pickableRef.Get(); pickable && !pickable->AllowDrop()) {
        Refuse(dropDialogRef.Get());
        return;
    }
    Close();
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) player->DropOnHandObject();
}

void HandPickableOption::OnDestoryClicked() {
    if (const IHeldObject* pickable = pickableRef.Get(); pickable && !pickable->AllowDestory()) {
        Refuse(destroyDialogRef.Get());
        return;
    }
    // Closes first because the dialog is a child of the held object and may go with it, so no
    // member is used after the player acts.
    Close();
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) player->DestroyOnHandObject();
}

TQ_REGISTER_COMPONENT(HandPickableOption, engine::Component) {
    type.Field("destroyDialogRef", &HandPickableOption::destroyDialogRef);
    type.Field("dropDialogRef", &HandPickableOption::dropDialogRef);
    type.Field("disableColor", &HandPickableOption::disableColor);
    type.Field("pickableRef", &HandPickableOption::pickableRef);
    type.Field("refusedAudio", &HandPickableOption::refusedAudio);
    type.Operation("Open", &HandPickableOption::Open);
    type.Operation("Close", &HandPickableOption::Close);
    type.Operation("OnDropClicked", &HandPickableOption::OnDropClicked);
    type.Operation("OnDestoryClicked", &HandPickableOption::OnDestoryClicked);
}
