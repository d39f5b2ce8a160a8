/*
 * Carries an offer from TryInteract to Resolve, either directly when the player is in range or by
 * way of a walk that ends in OnWalkingStopped. The offer waits in lastInteractData and
 * lastInteractGo during the walk, and the range is tested again on arrival. Both ways meet in
 * Resolve, which turns the player, asks the virtual Interact and fires the matching event. The
 * player is fetched anew at each stage, because it may have gone since the last one.
 */
#include "interaction/InteractableWithRequiredPosition.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "player/PlayerCharacter.h"

void InteractableWithRequiredPosition::OnPointerTapped(const engine::PointerEvent& /*event*/) {
    PlayerCharacter* player = PlayerCharacter::Instance.Get();
    if (!player) return;
    if (ignoreClickWhenNotPlayerNotControllable && !player->Controllable()) return;
    if (IHeldObject* held = player->OnHandObject().Get())
        TryInteract(held->HeldItem(), held->HeldComponent().Object().SelfRef());
    else
        TryInteract(nullptr, {});
}

bool InteractableWithRequiredPosition::Interact(std::shared_ptr<ItemData> /*item*/,
                                                engine::Ref<engine::SceneObject> /*go*/) {
    return true;
}

void InteractableWithRequiredPosition::TryInteract(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) {
    if (!interactable) return;
    PlayerCharacter* player = PlayerCharacter::Instance.Get();
    if (!player) return;
    // Stored before the range test because the arrival callback carries only a reference to this
    // object. A later TryInteract here overwrites both, so an arrival resolves the latest offer.
    lastInteractData = item;
    lastInteractGo = go;
    if (!PlayerWithinRange()) {
        // The callback may come after this object is gone: it checks.
        auto self = SelfRef<InteractableWithRequiredPosition>();
        // requiredPosition needs no test here: PlayerWithinRange counts a missing one as in range,
        // so this branch is reached only when it is set.
        player->TryMoveToLocation(requiredPosition->Position(), [self] {
            if (InteractableWithRequiredPosition* interactable = self.Get()) interactable->OnWalkingStopped();
        });
        return;
    }
    Resolve(std::move(item), std::move(go));
}

void InteractableWithRequiredPosition::OnWalkingStopped() {
    PlayerCharacter* player = PlayerCharacter::Instance.Get();
    if (!player) return;
    // The walk can end short of the position. The player then refuses without Interact being
    // asked.
    if (!PlayerWithinRange()) {
        player->Refuse();
        return;
    }
    Resolve(lastInteractData, lastInteractGo);
}

void InteractableWithRequiredPosition::Resolve(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) {
    // The object's own x is compared, not that of requiredPosition: a player at x 2 faces right
    // towards an object at x 5. With equal x it is told to face left.
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get())
        player->FaceRight(player->GetTransform().Position().x < GetTransform().Position().x);

    if (alwaysRefuse || !Interact(std::move(item), std::move(go))) {
        onInteractReturnFalse.Invoke();
        if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) player->Refuse();
        return;
    }
    onInteractedSuccess.Invoke();
    // Read only now: Interact and the event may change them.
    if (interactAnimationWhenSuccess)
        if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) player->Interact(highPosition);
}

bool InteractableWithRequiredPosition::PlayerWithinRange() {
    if (!requirePosition) return true;
    const engine::Transform* target = requiredPosition.Get();
    if (!target) {
        if (!missingPositionReported) {
            engine::Log::Error("InteractableWithRequiredPosition '" + Object().Path() +
                               "': requirePosition is set but requiredPosition is missing; interacting where the "
                               "player stands");
            missingPositionReported = true;
        }
        return true;
    }
    const PlayerCharacter* player = PlayerCharacter::Instance.Get();
    if (!player) return false;
    const engine::Vector2 offset = target->Position().XY() - player->GetTransform().Position().XY();
    // Squared lengths are compared, which spares a square root. With a radius of 0.05 the limit is
    // 0.0025: an offset of (0.03, 0.03) gives 0.0018 and is in range, (0.04, 0.04) gives 0.0032
    // and is not.
    return offset.SqrLength() <= errorRadius * errorRadius;
}

// Fires the success event alone: no Interact, no turning and no animation.
void InteractableWithRequiredPosition::InvokeOnSuccessEvent() { onInteractedSuccess.Invoke(); }

// The collider switched is the one the finger hits: an object that carries a solid
// collider for physics beside a larger trigger as its tap area (a crate riding the
// rollers) must keep colliding while it is not interactable, whatever the order in
// which the designer listed the two.
static engine::Collider2D* TapCollider(const engine::SceneObject& object) {
    const std::vector<engine::Collider2D*> colliders = object.FindComponents<engine::Collider2D>();
    for (engine::Collider2D* collider : colliders)
        if (collider->IsTrigger()) return collider;
    // Without a trigger the first collider found stands in; with no collider at all, Interactable
    // changes only the flag.
    return colliders.empty() ? nullptr : colliders.front();
}

// The collider keeps taps away, but TryInteract can also be called without a tap, so it tests the
// flag as well. Both must change together.
void InteractableWithRequiredPosition::Interactable(bool value) {
    interactable = value;
    if (auto* collider = TapCollider(Object())) collider->SetEnabled(value);
}

TQ_REGISTER_COMPONENT(InteractableWithRequiredPosition, engine::Component) {
    using Self = InteractableWithRequiredPosition;
    type.Field("requiredPosition", &Self::requiredPosition);
    type.Field("requirePosition", &Self::requirePosition);
    type.Field("errorRadius", &Self::errorRadius);
    type.Field("interactAnimationWhenSuccess", &Self::interactAnimationWhenSuccess);
    type.Field("ignoreClickWhenNotPlayerNotControllable", &Self::ignoreClickWhenNotPlayerNotControllable);
    type.Field("highPosition", &Self::highPosition);
    type.Field("onInteractedSuccess", &Self::onInteractedSuccess);
    type.Field("onInteractReturnFalse", &Self::onInteractReturnFalse);
    type.Field("lastInteractData", &Self::lastInteractData);
    type.Field("lastInteractGo", &Self::lastInteractGo);
    type.Field("interactable", &Self::interactable);
    type.Field("alwaysRefuse", &Self::alwaysRefuse);
    type.Field("reachedLater", &Self::reachedLater);
    type.Field("deadEndAllowed", &Self::deadEndAllowed);
    // Getter and setter share one name, so the casts pick the overload: the setter for an
    // operation, the const getter for a property.
    type.Operation("RequiredPosition", static_cast<void (Self::*)(bool)>(&Self::RequiredPosition));
    type.Operation("Interactable", static_cast<void (Self::*)(bool)>(&Self::Interactable));
    type.Operation("AlwaysRefuse", static_cast<void (Self::*)(bool)>(&Self::AlwaysRefuse));
    type.Operation("InvokeOnSuccessEvent", &Self::InvokeOnSuccessEvent);
    type.Property("RequiredPosition", static_cast<bool (Self::*)() const>(&Self::RequiredPosition));
    type.Property("Interactable", static_cast<bool (Self::*)() const>(&Self::Interactable));
    type.Property("AlwaysRefuse", static_cast<bool (Self::*)() const>(&Self::AlwaysRefuse));
}
