#pragma once
// Makes objects from a template at its own position and hands each to the
// receiver on objectTaker: startProducing of them on its first frame, and one
// every autoProduceInterval seconds (the first after one period) when that is
// above 0. An object the receiver refuses, or that finds no receiver, is
// destroyed at once.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/object/Component.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

class IObjectReceiver;

class ConveyerObjectProducer : public engine::Component {
    TQ_REFLECT(ConveyerObjectProducer)
public:
    void Produce();

    engine::Ref<engine::SceneObject> objectTaker;
    engine::TemplateRef objectTemplate;
    std::int32_t startProducing = 0;
    float autoProduceInterval = -1;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    engine::Ref<engine::Component> taker;
};
