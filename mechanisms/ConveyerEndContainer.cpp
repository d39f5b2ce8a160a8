/*
 * Accepts objects and reports what becomes of them through three designer events. Receive raises
 * the first and then leads to ModifyObject, either directly or when the slide ends. ModifyObject
 * attaches the watchers whose calls come back through OnObjectDestroyed and OnObjectHandPicked,
 * which raise the other two.
 */
#include "mechanisms/ConveyerEndContainer.h"

#include "engine/sched/Tweens.h"
#include "game/MessageOnDestroy.h"
#include "interaction/PickableOnHand.h"

bool ConveyerEndContainer::Receivable(engine::Ref<engine::SceneObject> obj) const {
    if (!obj) return true;
    return Enabled() && Object().ActiveInHierarchy();
}

bool ConveyerEndContainer::Receive(engine::Ref<engine::SceneObject> obj) {
    if (!Receivable(obj)) return false;
    if (!obj) return true;
    // Raised on acceptance, before any slide, so listeners cannot take it as a sign of arrival.
    onReceivedObject.Invoke();
    if (engine::Transform* point = moveToTransform.Get()) {
        engine::Tweens::Move(obj->GetTransform(), point->Position(), moveToTime)
            .OnComplete([self = SelfRef<ConveyerEndContainer>(), obj] {
                // Both references are checked late: the container here and the object in
                // ModifyObject, since either may be gone when the slide ends.
                if (ConveyerEndContainer* container = self.Get()) container->ModifyObject(obj);
            });
    } else {
        ModifyObject(obj);
    }
    return true;
}

void ConveyerEndContainer::ModifyObject(engine::Ref<engine::SceneObject> obj) {
    engine::SceneObject* object = obj.Get();
    if (!object) return;
    auto& message = object->AddComponent<MessageOnDestroy>();
    message.message = "OnObjectDestroyed";
    message.target = Object().SelfRef();
    if (auto* pickable = object->FindComponent<PickableOnHand>())
        pickable->onPicked.AddListener([self = SelfRef<ConveyerEndContainer>()] {
            if (ConveyerEndContainer* container = self.Get()) container->OnObjectHandPicked();
        });
    // Has to come last: the MessageOnDestroy must already be on the object for this destruction to
    // be reported too.
    if (doDestroy) object->Destroy();
}

void ConveyerEndContainer::OnObjectHandPicked() { onObjectHandPicked.Invoke(); }

void ConveyerEndContainer::OnObjectDestroyed() { onObjectDestroyed.Invoke(); }

TQ_REGISTER_COMPONENT(ConveyerEndContainer, engine::Component) {
    type.Field("doDestroy", &ConveyerEndContainer::doDestroy);
    type.Field("moveToTransform", &ConveyerEndContainer::moveToTransform);
    type.Field("moveToTime", &ConveyerEndContainer::moveToTime);
    type.Field("onReceivedObject", &ConveyerEndContainer::onReceivedObject);
    type.Field("onObjectDestroyed", &ConveyerEndContainer::onObjectDestroyed);
    type.Field("onObjectHandPicked", &ConveyerEndContainer::onObjectHandPicked);
    type.Operation("ModifyObject", &ConveyerEndContainer::ModifyObject);
    type.Operation("OnObjectHandPicked", &ConveyerEndContainer::OnObjectHandPicked);
    // This name has to match the message string set in ModifyObject.
    type.Operation("OnObjectDestroyed", &ConveyerEndContainer::OnObjectDestroyed);
}
