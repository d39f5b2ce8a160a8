#pragma once
// The base of every interactive object. A tap (or an item dropped from the
// inventory bar) becomes an interaction in three steps: the player walks to
// requiredPosition unless it already stands there, turns to face the object,
// and Interact decides with what the player offers: the held object's item
// and scene object, an item from the inventory bar alone, or nothing.
// Interact's result picks onInteractedSuccess and the player's interact
// animation, or onInteractReturnFalse and the player's refusal.
//
// Waiting for the player to arrive is not state of this object: it is the
// player's single arrival callback, which any later walk replaces, so a tap
// elsewhere silently cancels the interaction.
//
// Subclasses override Interact and add their own virtual operations after it.
#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/PointerHandlers.h"
#include "game/ItemData.h"

class InteractableWithRequiredPosition : public engine::Component, public engine::IPointerTapHandler {
    TQ_REFLECT(InteractableWithRequiredPosition)
public:
    // Slot 1: a tap on the object's 2D collider (the event's data is unused).
    // Offers what the player holds; ignored while the player is locked,
    // unless ignoreClickWhenNotPlayerNotControllable is off.
    void OnPointerTapped(const engine::PointerEvent& event) override;
    // Slot 2: the object's own decision. The base accepts anything.
    // Callable directly, without the walk, the checks or the events.
    virtual bool Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go);

    // Starts an interaction offering `item` and the scene object `go` that
    // carries it (none for an item from the inventory bar). Ignored while
    // not interactable, and in a scene without a player character.
    void TryInteract(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go);
    // Whether the player stands within errorRadius of requiredPosition (x, y).
    // A missing requiredPosition is logged once and counts as in range.
    bool PlayerWithinRange();
    // The arrival callback handed to the player's walk.
    void OnWalkingStopped();
    void InvokeOnSuccessEvent();

    bool RequiredPosition() const { return requirePosition; }
    void RequiredPosition(bool value) { requirePosition = value; }
    bool Interactable() const { return interactable; }
    // Also enables or disables the object's 2D collider, so that a
    // non-interactable object cannot be tapped.
    void Interactable(bool value);
    bool AlwaysRefuse() const { return alwaysRefuse; }
    void AlwaysRefuse(bool value) { alwaysRefuse = value; }

    // Only x and y are used. For a held object, a child that moves with it.
    engine::Ref<engine::Transform> requiredPosition;
    bool requirePosition = true;
    // World units; a distance equal to it is in range.
    float errorRadius = 0.05f;
    bool interactAnimationWhenSuccess = true;
    bool ignoreClickWhenNotPlayerNotControllable = true;
    // The interact animation reaches up.
    bool highPosition = false;
    engine::DesignerEvent<> onInteractedSuccess;
    // The object refused; not fired when the player fails to reach the position.
    engine::DesignerEvent<> onInteractReturnFalse;
    // The offer of the latest accepted TryInteract, read on arrival.
    std::shared_ptr<ItemData> lastInteractData;
    engine::Ref<engine::SceneObject> lastInteractGo;
    bool interactable = true;
    // Every interaction is refused without calling Interact.
    bool alwaysRefuse = false;
    // For `tapquest check`: the player cannot reach the object when the level
    // starts, and that is meant (the puzzle opens the way later).
    bool reachedLater = false;
    // For `tapquest solve`: why the design means the player to be unable to
    // finish the level after using this object (a one-way moment); empty: not meant.
    std::string deadEndAllowed;

private:
    void Resolve(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go);

    bool missingPositionReported = false;
};
