/*
 * Links an object's pick-up to the belt it rides: Initialize stores the belt and subscribes, and
 * the subscription runs RemoveFromConveyor, which gives the station back and ends the marker.
 */
#include "mechanisms/ConveyorItem.h"

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "interaction/PickableOnHand.h"
#include "mechanisms/Conveyer.h"

void ConveyorItem::Initialize(Conveyer& conveyor) {
    conveyorRef = conveyor.SelfRef<Conveyer>();
    PickableOnHand* pickable = Object().FindComponent<PickableOnHand>();
    pickableOnHandRef = pickable ? pickable->SelfRef<PickableOnHand>() : engine::Ref<PickableOnHand>{};
    if (!pickable) return;
    // The listener is not removed here, so it holds a Ref and does nothing once the marker is gone
    // or waiting for destruction.
    pickable->onPicked.AddListener([self = SelfRef<ConveyorItem>()] {
        if (ConveyorItem* item = self.Get(); item && !item->IsDestroyPending()) item->RemoveFromConveyor();
    });
}

void ConveyorItem::RemoveFromConveyor() {
    if (Conveyer* conveyor = conveyorRef.Get()) conveyor->RemoveItem(Object().SelfRef());
    GetEngine().Destroy(*this);
}

TQ_REGISTER_COMPONENT(ConveyorItem, engine::Component) {
    type.Field("conveyorRef", &ConveyorItem::conveyorRef);
    type.Field("pickableOnHandRef", &ConveyorItem::pickableOnHandRef);
    type.Operation("RemoveFromConveyor", &ConveyorItem::RemoveFromConveyor);
}
