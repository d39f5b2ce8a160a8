#pragma once
// Turns a tap on its object's 2D collider into a designer event: world
// objects that act as buttons (the hat, the held object's option buttons)
// wire their operation to onTapped in the editor.
#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/PointerHandlers.h"

class TapTrigger : public engine::Component, public engine::IPointerTapHandler {
    TQ_REFLECT(TapTrigger)
public:
    // Nothing while the component is disabled.
    void OnPointerTapped(const engine::PointerEvent& event) override;

    engine::DesignerEvent<> onTapped;
};
