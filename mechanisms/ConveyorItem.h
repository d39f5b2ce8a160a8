#pragma once
// Marks an object that rides a Conveyer, so that a player who picks it up
// (its PickableOnHand's onPicked) frees its station. Added by the belt; the
// marker removes itself when the object leaves that way.
#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

class Conveyer;
class PickableOnHand;

class ConveyorItem : public engine::Component {
    TQ_REFLECT(ConveyorItem)
public:
    // Records the belt and listens to the object's pick-up (one more listener
    // at every call).
    void Initialize(Conveyer& conveyor);
    // Frees the station, then removes this marker; the object stays.
    void RemoveFromConveyor();

    engine::Ref<Conveyer> conveyorRef;
    engine::Ref<PickableOnHand> pickableOnHandRef;
};
