#pragma once
// Fixes an object that enters its area at a set point: the object is moved
// there, its collider is switched off and its body stops simulating. Wired
// in the editor to a collider event, such as a layer trigger's enter event.
#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
class Collider2D;
}

class CardReader : public engine::Component {
    TQ_REFLECT(CardReader)
public:
    // `col` is the collider that entered; none is ignored.
    void OnEnterArea(engine::Collider2D* col);

    engine::DesignerEvent<> onCardEntered;
    // Where the entering object is put; without it the object stays where it is.
    engine::Ref<engine::Transform> cardFinalPos;
};
