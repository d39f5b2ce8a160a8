/*
 * Takes a carried object from lying in the scene into the player's hand and out again. Interact
 * branches on isOnHand: a lying object is picked up and passed to the player, a held one raises
 * the event its dialog listens to. Drop, LeaveHand and Destroy are the ways out, and the two that
 * move the object share moveTween, with moveIsDrop telling them apart for SettleInPlace.
 * requirePosition, depth sorting and isOnHand describe one state between them, so code that
 * changes one of them must keep the others in step.
 */
#include "interaction/PickableOnHand.h"

#include <algorithm>

#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/audio/Audio.h"
#include "engine/sched/Tweens.h"
#include "interaction/HandPickableOption.h"
#include "player/PlayerCharacter.h"
#include "player/SetZBasedOnPosition.h"

void PickableOnHand::OnCreated() {
    // An EventObject on this object replaces whatever eventObject held before. The load listener
    // captures a Ref rather than this, so it does nothing if the pickable is gone by then.
    if (EventObject* found = Object().FindComponent<EventObject>()) {
        eventObject = found->SelfRef<EventObject>();
        if (isEvent)
            found->onLoadOccurred.AddListener([self = SelfRef<PickableOnHand>()] {
                if (PickableOnHand* pickable = self.Get()) pickable->Object().SetActive(false);
            });
    } else if (isEvent) {
        engine::Log::Error("PickableOnHand '" + Object().Path() + "': isEvent is set but there is no EventObject");
    }

    // The story event is hooked up above this return, so a pickable without an option template
    // still gets it.
    if (!optionTemplate) return;
    engine::SceneObject* option = optionTemplate->Instantiate(&Object());
    if (!option) return;
    option->GetTransform().SetLocalPosition({0, 0, 0});
    HandPickableOption* dialog = option->FindComponent<HandPickableOption>();
    if (!dialog) {
        engine::Log::Error("PickableOnHand '" + Object().Path() + "': optionTemplate '" + optionTemplate->Name() +
                           "' has no HandPickableOption");
        return;
    }
    optionRef = dialog->SelfRef<HandPickableOption>();
    // The dialog receives the IHeldObject side of this component, so it works with other held
    // kinds as well.
    dialog->PickableRef(TypedRef<IHeldObject>(*this));
}

bool PickableOnHand::Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) {
    // Cleared before OnInteractOnHand is asked, the animation flag stays false even when a derived
    // kind refuses the tap. The offer arguments are not looked at in this branch.
    if (isOnHand) {
        // The player tapped the held object; the offer is the object itself.
        interactAnimationWhenSuccess = false;
        if (!OnInteractOnHand()) return false;
        onInteractedOnHand.Invoke();
        return true;
    }
    if (item || go) return false;
    if (isEvent)
        if (EventObject* event = eventObject.Get()) event->SetEventOccured();
    ObtainObjectAnimation();
    // Set at once, although the player attaches the object later, so a second Interact in between
    // takes the held branch instead of picking again.
    isOnHand = true;
    SetDepthSorting(false);
    interactAnimationWhenSuccess = true;
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) player->PickObjectOnHand(*this);
    onPicked.Invoke();
    // A held object travels with the player, so a tap on it must not ask the player to walk to its
    // marker first. Drop and LeaveHand turn this back on.
    requirePosition = false;
    return true;
}

bool PickableOnHand::OnInteractOnHand() { return true; }

void PickableOnHand::ObtainObjectAnimation() {}

void PickableOnHand::Drop(engine::Vector2 pos) {
    SetDepthSorting(true);
    engine::Transform& transform = GetTransform();
    // The end point keeps the z the object has now; only x and y come from the caller.
    moveTween = engine::Tweens::Move(transform, {pos.x, pos.y, transform.Position().z}, kMoveTime);
    moveTween.OnComplete([self = SelfRef<PickableOnHand>()] {
        if (PickableOnHand* pickable = self.Get()) pickable->Landed();
    });
    // SettleInPlace needs both values: the flag to recognise a put-down, the start time to work
    // out how much of the slide is left.
    moveIsDrop = true;
    moveStartTime = GetEngine().Clock().Time();
    // The object leaves the hand now, not when it lands.
    Object().SetParent(nullptr, true);
    requirePosition = true;
    isOnHand = false;
}

void PickableOnHand::LeaveHand() {
    SetDepthSorting(true);
    requirePosition = true;
    isOnHand = false;
}

void PickableOnHand::Destroy(engine::Vector2 pos) {
    // Marks the move as a throw-away, so that SettleInPlace finishes it instead of turning it into
    // a wait.
    moveIsDrop = false;
    moveTween = engine::Tweens::Move(GetTransform(), {pos.x, pos.y, 0}, kMoveTime);
    moveTween.SetEase(engine::Ease::Linear).OnComplete([self = SelfRef<PickableOnHand>()] {
        PickableOnHand* pickable = self.Get();
        if (!pickable) return;
        pickable->Object().Destroy();
        pickable->PlayAtPlayer(pickable->onDestroyedAudio);
        pickable->onDestroyed.Invoke();
    });
}

// The sound is placed at the player, not at the object, which may be elsewhere or about to vanish.
// Without a clip or a player nothing plays.
void PickableOnHand::PlayAtPlayer(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get())
        GetEngine().Service<engine::Audio>().PlayClipAtPoint(clip, player->GetTransform().Position());
}

void PickableOnHand::Landed() {
    PlayAtPlayer(onDroppedAudio);
    onDropped.Invoke();
}

void PickableOnHand::SettleInPlace() {
    if (!moveTween.IsActive()) return;
    if (!moveIsDrop) {
        moveTween.Complete();
        return;
    }
    moveTween.Kill();
    // A tween counts its time from the frame it was made in.
    const double left = std::max(0.0, kMoveTime - (GetEngine().Clock().Time() - moveStartTime));
    // This tween moves nothing and serves as a timer for Landed. moveStartTime is left alone, so
    // settling a second time still measures from the original put-down.
    moveTween = engine::Tweens::Progress(SelfRef<PickableOnHand>(), [](float) {}, static_cast<float>(left));
    moveTween.OnComplete([self = SelfRef<PickableOnHand>()] {
        if (PickableOnHand* pickable = self.Get()) pickable->Landed();
    });
}

// Sorting by position is switched off in the hand and on again when the object leaves it. An
// object without the sorting component is left as it is.
void PickableOnHand::SetDepthSorting(bool enabled) {
    if (auto* sorting = Object().FindComponent<SetZBasedOnPosition>()) sorting->SetEnabled(enabled);
}

TQ_REGISTER_COMPONENT(PickableOnHand, InteractableWithRequiredPosition) {
    type.Field("itemData", &PickableOnHand::itemData);
    type.Field("onDroppedAudio", &PickableOnHand::onDroppedAudio);
    type.Field("onDestroyedAudio", &PickableOnHand::onDestroyedAudio);
    type.Field("eventObject", &PickableOnHand::eventObject);
    type.Field("onPicked", &PickableOnHand::onPicked);
    type.Field("onDropped", &PickableOnHand::onDropped);
    type.Field("onDestroyed", &PickableOnHand::onDestroyed);
    type.Field("isEvent", &PickableOnHand::isEvent);
    type.Field("optionTemplate", &PickableOnHand::optionTemplate);
    type.Field("allowDestory", &PickableOnHand::allowDestory);
    type.Field("allowDrop", &PickableOnHand::allowDrop);
    type.Field("optionRef", &PickableOnHand::optionRef);
    // The casts pick one overload of IsOnHand each. The operation sets the flag alone;
    // requirePosition and depth sorting do not follow it.
    type.Operation("IsOnHand", static_cast<void (PickableOnHand::*)(bool)>(&PickableOnHand::IsOnHand));
    type.Property("IsOnHand", static_cast<bool (PickableOnHand::*)() const>(&PickableOnHand::IsOnHand));
}
