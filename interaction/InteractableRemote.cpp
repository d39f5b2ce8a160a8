/*
 * Decides a remote tap from two facts: whether the field on its own object is in control, and the
 * range flag last written through InRange. The field is looked up once at creation, and Interact
 * tests control before range.
 */
#include "interaction/InteractableRemote.h"

#include "engine/object/SceneObject.h"

void InteractableRemote::OnCreated() {
    // IForceField is not itself a component type, so the reference is made by casting across to
    // the component that implements it.
    if (auto* field = Object().FindComponent<IForceField>())
        fieldController = dynamic_cast<engine::Component&>(*field).SelfRef<IForceField>();
}

void InteractableRemote::OnFirstFrame() {
    // Operated from anywhere, without an animation, whatever the editor says.
    interactAnimationWhenSuccess = false;
    // With this off, the base's PlayerWithinRange returns true at once, so TryInteract resolves
    // the tap without a walk.
    requirePosition = false;
}

void InteractableRemote::InRange(bool value) {
    SetInRange(value);
    inRange = value;
}

void InteractableRemote::SetInRange(bool value) {
    if (value)
        onHighlight.Invoke();
    else
        onDehighlight.Invoke();
}

bool InteractableRemote::Interact(std::shared_ptr<ItemData> /*item*/, engine::Ref<engine::SceneObject> /*go*/) {
    IForceField* field = fieldController.Get();
    if (field && field->InControl()) {
        onInteractWhenInControl.Invoke();
        return true;
    }
    if (inRange && field) {
        field->InControl(true);
        return true;
    }
    return false;
}

TQ_REGISTER_COMPONENT(InteractableRemote, InteractableWithRequiredPosition) {
    using Self = InteractableRemote;
    type.Field("onHighlight", &Self::onHighlight);
    type.Field("onDehighlight", &Self::onDehighlight);
    type.Field("onInteractWhenInControl", &Self::onInteractWhenInControl);
    type.Field("fieldController", &Self::fieldController);
    type.Operation("SetInRange", &Self::SetInRange);
    type.Operation("InRange", static_cast<void (Self::*)(bool)>(&Self::InRange));
    type.Property("InRange", static_cast<bool (Self::*)() const>(&Self::InRange));
}
