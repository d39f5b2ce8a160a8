#pragma once
// The option dialog of one held object: a throw-away and a put-down button
// above it, shown when the player taps the object it holds. A button that is
// not offered (allowDestory, allowDrop) is tinted disableColor, and a tap on
// it refuses: the button shakes and refusedAudio plays, and the object stays
// in the hand. The player's own refusal is silent while it holds something,
// so the button answers instead. Any tap on the walkable ground closes the
// dialog. Its object is a child of the held object, made from the object's
// optionTemplate; the template has the buttons inactive. It knows its
// object as an IHeldObject: the object makes the dialog, and the dialog
// needs only what the hand needs.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/base/CallbackList.h"
#include "engine/base/Color.h"
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sched/Tween.h"
#include "player/IHeldObject.h"

class HandPickableOption : public engine::Component {
    TQ_REFLECT(HandPickableOption)
public:
    // Shows the buttons, unless the player is not controllable; stops the walk.
    void Open();
    void Close();
    // Bound to taps on the buttons.
    void OnDropClicked();
    void OnDestoryClicked();

    const engine::Ref<IHeldObject>& PickableRef() const { return pickableRef; }
    // Moves the Open listener from the previous object to `value`.
    void PickableRef(engine::Ref<IHeldObject> value);

    // Each has a 2D box collider and a sprite renderer, in itself or a child.
    engine::Ref<engine::SceneObject> destroyDialogRef;
    engine::Ref<engine::SceneObject> dropDialogRef;
    engine::Color disableColor{0.5f, 0.5f, 0.5f, 0.6f};
    // Played at a button that refuses; optional.
    std::shared_ptr<engine::AudioClip> refusedAudio;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    // The held object turns with the player (his picture is mirrored); the
    // dialog mirrors itself back, so throw-away stays on the left and
    // put-down on the right whichever way he faces.
    void OnAfterFrame() override;

private:
    void ShowButton(engine::SceneObject* button, bool allowed) const;
    // The answer of a button that is not offered: a shake and the refusal sound.
    void Refuse(engine::SceneObject* button);
    void ListenTo(IHeldObject* pickable);
    void StopListening();

    engine::Ref<IHeldObject> pickableRef;
    engine::CallbackList<>::Id openListener = 0;
    engine::Tween refusalShake;
};
