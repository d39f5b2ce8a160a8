#pragma once
// The option dialog of one held object: a throw-away and a put-down button
// above it, shown when the player taps the object it holds. A button that is
// not offered is tinted disableColor and cannot be tapped. Any tap on the
// walkable ground closes the dialog. Its object is a child of the held
// object, made from the object's optionTemplate; the template has the
// buttons inactive. It knows its object as an IHeldObject: the object makes
// the dialog, and the dialog needs only what the hand needs.
#include "engine/base/CallbackList.h"
#include "engine/base/Color.h"
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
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

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void ShowButton(engine::SceneObject* button, bool allowed) const;
    void ListenTo(IHeldObject* pickable);
    void StopListening();

    engine::Ref<IHeldObject> pickableRef;
    engine::CallbackList<>::Id openListener = 0;
};
