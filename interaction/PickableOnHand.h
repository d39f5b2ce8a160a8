#pragma once
// A scene object the player carries in the hand. Interacting with it where
// it lies picks it up (the player's PickObjectOnHand attaches it 1.2 s
// later); tapping it while held opens its option dialog, through which it is
// put down (Drop) or thrown away (Destroy). While held it is offered to
// whatever the player taps, and it needs no required position. The player's
// hand and the option dialog know it as an IHeldObject.
//
// States: lying (IsOnHand false, requirePosition true), picking and held
// (IsOnHand true, requirePosition false), placed in a container (lying, not
// interactable), gone.
#include <memory>

#include "engine/base/CallbackList.h"
#include "engine/object/DesignerEvent.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"
#include "engine/audio/AudioClip.h"
#include "engine/sched/Tween.h"
#include "game/EventObject.h"
#include "game/ItemData.h"
#include "interaction/InteractableWithRequiredPosition.h"
#include "player/IHeldObject.h"

class HandPickableOption;

class PickableOnHand : public InteractableWithRequiredPosition, public IHeldObject {
    TQ_REFLECT(PickableOnHand)
public:
    // Held: raises onInteractedOnHand (the dialog opens) without the interact
    // animation. Lying: refuses any offer, otherwise starts the pick.
    bool Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) override;
    // For derived kinds to override: whether a tap on the held object may
    // open the dialog.
    virtual bool OnInteractOnHand();
    // For derived kinds to override: run when the object is picked. The base
    // does nothing.
    virtual void ObtainObjectAnimation();

    // Called by the player's put-down: slides to `pos` (world x, y) in 0.2 s,
    // leaving the hand at once; the sound and onDropped come when it lands.
    void Drop(engine::Vector2 pos) override;
    // Called by the player's throw-away: flies to `pos` (z 0) in 0.2 s and
    // is destroyed there, with the sound and onDestroyed.
    void Destroy(engine::Vector2 pos) override;

    // As the hand and the dialog see it.
    engine::Component& HeldComponent() override { return *this; }
    std::shared_ptr<ItemData> HeldItem() const override { return itemData; }
    // The required-position marker.
    engine::Transform* RestPoint() const override { return requiredPosition.Get(); }
    bool AllowDestory() const override { return allowDestory; }
    bool AllowDrop() const override { return allowDrop; }
    engine::CallbackList<>& OnInteractedOnHand() override { return onInteractedOnHand; }

    // Stops a running put-down slide where the object is now (a container
    // that places the object needs it where it is put); the put-down's sound
    // and onDropped still come when the slide would have ended. A running
    // throw-away is completed at once.
    void SettleInPlace();

    // No longer held, where it is now: required position and depth sorting
    // come back as after a put-down, without the slide or its events.
    void LeaveHand();

    bool IsOnHand() const { return isOnHand; }
    void IsOnHand(bool value) { isOnHand = value; }

    static constexpr float kMoveTime = 0.2f;

    std::shared_ptr<ItemData> itemData;
    std::shared_ptr<engine::AudioClip> onDroppedAudio;
    std::shared_ptr<engine::AudioClip> onDestroyedAudio;
    // Found when the component is created; needed when isEvent is true.
    engine::Ref<EventObject> eventObject;
    // Raised when the held object is tapped; its dialog's Open listens.
    engine::CallbackList<> onInteractedOnHand;
    engine::DesignerEvent<> onPicked;
    engine::DesignerEvent<> onDropped;
    engine::DesignerEvent<> onDestroyed;
    // Picking records the story event; a loaded game that has it hides the object.
    bool isEvent = false;
    // A template carrying a HandPickableOption; made as this object's child.
    engine::TemplateRef optionTemplate;
    bool allowDestory = true;
    bool allowDrop = false;
    engine::Ref<HandPickableOption> optionRef;

protected:
    void OnCreated() override;

private:
    void SetDepthSorting(bool enabled);
    void PlayAtPlayer(const std::shared_ptr<engine::AudioClip>& clip);
    // The end of a put-down: its sound and onDropped.
    void Landed();

    bool isOnHand = false;
    engine::Tween moveTween;
    // moveTween is a put-down's slide (not a throw-away), made at this game time.
    bool moveIsDrop = false;
    double moveStartTime = 0;
};
