#pragma once
// A switch operated from wherever the player stands: tapped while the force
// field in control reaches it, it hands control to the field on its own
// object; tapped while that field is in control, it fires
// onInteractWhenInControl. It lights up (onHighlight) while in range.
#include "engine/object/DesignerEvent.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "interaction/InteractableWithRequiredPosition.h"
#include "interaction/IForceField.h"
#include "interaction/IForceFieldEffectable.h"

class InteractableRemote : public InteractableWithRequiredPosition, public IForceFieldEffectable {
    TQ_REFLECT(InteractableRemote)
public:
    // The offer is ignored.
    bool Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) override;
    bool InRange() const override { return inRange; }
    // Fires onHighlight or onDehighlight, also when the value is unchanged.
    void InRange(bool value) override;

    // Fires onHighlight for true, onDehighlight for false; stores nothing.
    void SetInRange(bool inRange);

    engine::DesignerEvent<> onHighlight;
    engine::DesignerEvent<> onDehighlight;
    engine::DesignerEvent<> onInteractWhenInControl;
    // The field on the remote's own object, found when it is created.
    engine::Ref<IForceField> fieldController;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    bool inRange = false;
};
