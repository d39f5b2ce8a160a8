#pragma once
// The end of a line: takes any object while it is running (enabled, its
// object active), optionally slides it to moveToTransform, then watches it:
// its destruction reaches this container by the by-name message
// "OnObjectDestroyed" (through a MessageOnDestroy put on the object), and a
// pick-up by the player fires onObjectHandPicked. With doDestroy the object
// is destroyed as soon as it has arrived.
#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "interaction/IObjectReceiver.h"

class ConveyerEndContainer : public engine::Component, public IObjectReceiver {
    TQ_REFLECT(ConveyerEndContainer)
public:
    bool Receive(engine::Ref<engine::SceneObject> obj) override;
    // True for none; otherwise while the container is enabled and active.
    bool Receivable(engine::Ref<engine::SceneObject> obj) const override;
    // Starts watching the object (and destroys it with doDestroy).
    void ModifyObject(engine::Ref<engine::SceneObject> obj);
    void OnObjectHandPicked();
    void OnObjectDestroyed();

    bool doDestroy = false;
    engine::Ref<engine::Transform> moveToTransform;
    float moveToTime = 0.5f;
    engine::DesignerEvent<> onReceivedObject;
    engine::DesignerEvent<> onObjectDestroyed;
    engine::DesignerEvent<> onObjectHandPicked;
};
