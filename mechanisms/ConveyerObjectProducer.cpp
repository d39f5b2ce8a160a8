/*
 * Makes copies of a template at its own position and offers each to a receiver, in a starting
 * batch and then on a timer. The receiver is looked up at creation, before the first frame asks
 * for any copies.
 */
#include "mechanisms/ConveyerObjectProducer.h"

#include "engine/base/Log.h"
#include "engine/sched/Timers.h"
#include "interaction/IObjectReceiver.h"

void ConveyerObjectProducer::OnCreated() {
    if (engine::SceneObject* takerObject = objectTaker.Get())
        if (auto* receiver = takerObject->FindComponent<IObjectReceiver>())
            taker = dynamic_cast<engine::Component*>(receiver)->SelfRef();
}

void ConveyerObjectProducer::OnFirstFrame() {
    // An interval of zero or less sets up no timer, leaving the starting batch and direct calls to
    // Produce.
    if (autoProduceInterval > 0)
        engine::Timers::Every(
            autoProduceInterval, autoProduceInterval,
            [self = SelfRef<ConveyerObjectProducer>()](long long) {
                if (ConveyerObjectProducer* producer = self.Get()) producer->Produce();
            },
            Object().SelfRef());
    // The batch is made in one go: with startProducing at 3 and a receiver that takes only one,
    // two copies are destroyed at once.
    for (std::int32_t i = 0; i < startProducing; ++i) Produce();
}

void ConveyerObjectProducer::Produce() {
    if (!objectTemplate) {
        engine::Log::Error("ConveyerObjectProducer '" + Object().Path() + "': no objectTemplate");
        return;
    }
    engine::SceneObject* made = objectTemplate->Instantiate(GetTransform().Position());
    if (!made) return;
    auto* receiver = dynamic_cast<IObjectReceiver*>(taker.Get());
    // A copy nobody accepts is destroyed here, so refused ones do not pile up.
    if (!receiver || !receiver->Receive(made->SelfRef())) made->Destroy();
}

TQ_REGISTER_COMPONENT(ConveyerObjectProducer, engine::Component) {
    type.Field("objectTaker", &ConveyerObjectProducer::objectTaker);
    type.Field("objectTemplate", &ConveyerObjectProducer::objectTemplate);
    type.Field("startProducing", &ConveyerObjectProducer::startProducing);
    type.Field("autoProduceInterval", &ConveyerObjectProducer::autoProduceInterval);
    type.Operation("Produce", &ConveyerObjectProducer::Produce);
}
