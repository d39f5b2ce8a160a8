#pragma once
// Takes in one object at a time, pulls it to receivingPoint over
// receivingTime, consumes it, and producingTime later offers a product made
// from productTemplate to the receiver on objectTaker (a refused product is
// destroyed). Busy (IsProducing) from the acceptance until the product has
// been offered; the pending product timer ends with the machine's object.
//
// The pull runs on the machine, not on the object: an object destroyed
// during the pull is consumed all the same, so the machine never stays busy.
#include <string>

#include "engine/base/Ref.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/object/Component.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sched/TimerHandle.h"
#include "interaction/IObjectReceiver.h"

class ManufactureMachine : public engine::Component, public IObjectReceiver {
    TQ_REFLECT(ManufactureMachine)
public:
    // Refuses while busy, while not running, and when the downstream receiver
    // would refuse the offered object. The name is checked by Receive only.
    bool Receivable(engine::Ref<engine::SceneObject> go) const override;
    bool Receive(engine::Ref<engine::SceneObject> go) override;

    bool IsProducing() const { return isProducing; }
    void IsProducing(bool value) { isProducing = value; }

    // Empty: any name; otherwise the object's name must equal it exactly.
    std::string acceptObjectName;
    engine::Ref<engine::SceneObject> objectTaker;
    engine::TemplateRef productTemplate;
    engine::Ref<engine::Transform> receivingPoint;
    float receivingTime = 0.5f;
    float producingTime = 1;

protected:
    void OnCreated() override;

private:
    void Consume(engine::Ref<engine::SceneObject> go);
    void Deliver();
    IObjectReceiver* Taker() const;

    engine::Ref<engine::Component> taker;
    bool isProducing = false;
    engine::TimerHandle timerDisposable;
};
