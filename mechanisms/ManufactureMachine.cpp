/*
 * Runs a one-object production cycle: Receive accepts an object and starts a pull, the end of the
 * pull calls Consume, and the timer set there calls Deliver. The isProducing flag spans the whole
 * cycle and makes Receivable refuse further objects meanwhile. The callbacks hold a Ref to the
 * machine and do nothing once it is gone.
 */
#include "mechanisms/ManufactureMachine.h"

#include "engine/base/Log.h"
#include "engine/base/Vector3.h"
#include "engine/sched/Timers.h"
#include "engine/sched/Tweens.h"

// The receiver is looked up once here, so a later change of objectTaker has no effect on
// deliveries.
void ManufactureMachine::OnCreated() {
    if (engine::SceneObject* takerObject = objectTaker.Get())
        if (auto* receiver = takerObject->FindComponent<IObjectReceiver>())
            taker = dynamic_cast<engine::Component*>(receiver)->SelfRef();
}

IObjectReceiver* ManufactureMachine::Taker() const { return dynamic_cast<IObjectReceiver*>(taker.Get()); }

bool ManufactureMachine::Receivable(engine::Ref<engine::SceneObject> go) const {
    // An empty offer counts as accepted, and Receive likewise returns true for it without starting
    // a cycle.
    if (!go) return true;
    if (isProducing) return false;
    const IObjectReceiver* receiver = Taker();
    return receiver && receiver->Receivable(go) && Object().ActiveInHierarchy() && Enabled();
}

bool ManufactureMachine::Receive(engine::Ref<engine::SceneObject> go) {
    if (!go) return true;
    if (!Receivable(go)) return false;
    if (!acceptObjectName.empty() && go->Name() != acceptObjectName) return false;
    // IsProducing(false) can free the machine while a product timer is still pending; dropping
    // that timer keeps the earlier product from arriving during the new cycle.
    timerDisposable.Dispose();
    isProducing = true;

    const engine::Vector3 from = go->GetTransform().Position();
    const engine::Transform* point = receivingPoint.Get();
    // Without a receivingPoint the object is held where it is, and the pull still takes
    // receivingTime.
    const engine::Vector3 to = point ? point->Position() : from;
    engine::Tweens::Progress(
        SelfRef<ManufactureMachine>(),
        [go, from, to](float t) {
            if (engine::SceneObject* object = go.Get()) object->GetTransform().SetPosition(from + (to - from) * t);
        },
        receivingTime)
        .OnComplete([self = SelfRef<ManufactureMachine>(), go] {
            if (ManufactureMachine* machine = self.Get()) machine->Consume(go);
        });
    return true;
}

void ManufactureMachine::Consume(engine::Ref<engine::SceneObject> go) {
    // The product timer starts whether or not the object still exists, since isProducing is
    // cleared by Deliver.
    timerDisposable = engine::Timers::After(
        producingTime,
        [self = SelfRef<ManufactureMachine>()] {
            if (ManufactureMachine* machine = self.Get()) machine->Deliver();
        },
        Object().SelfRef());
    if (engine::SceneObject* object = go.Get()) object->Destroy();
}

void ManufactureMachine::Deliver() {
    if (productTemplate) {
        if (engine::SceneObject* product = productTemplate->Instantiate(GetTransform().Position())) {
            IObjectReceiver* receiver = Taker();
            // The receiver was asked about the consumed object, not the product, so it can still
            // refuse here.
            if (!receiver || !receiver->Receive(product->SelfRef())) product->Destroy();
        }
    } else {
        engine::Log::Error("ManufactureMachine '" + Object().Path() + "': no productTemplate");
    }
    timerDisposable.Dispose();
    timerDisposable = {};
    // Cleared last, so an object offered back to the machine while the product is being handed
    // over is refused.
    isProducing = false;
}

TQ_REGISTER_COMPONENT(ManufactureMachine, engine::Component) {
    type.Field("acceptObjectName", &ManufactureMachine::acceptObjectName);
    type.Field("objectTaker", &ManufactureMachine::objectTaker);
    type.Field("productTemplate", &ManufactureMachine::productTemplate);
    type.Field("receivingPoint", &ManufactureMachine::receivingPoint);
    type.Field("receivingTime", &ManufactureMachine::receivingTime);
    type.Field("producingTime", &ManufactureMachine::producingTime);
    type.Operation("IsProducing", static_cast<void (ManufactureMachine::*)(bool)>(&ManufactureMachine::IsProducing));
    type.Property("IsProducing", static_cast<bool (ManufactureMachine::*)() const>(&ManufactureMachine::IsProducing));
}
