#pragma once
// A kill zone: destroys the object of every collider of the chosen layers
// that enters its object's 2D trigger.
#include "engine/object/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/reflect/TypeRegistry.h"

class ObjectDestroyer2D : public engine::Component {
    TQ_REFLECT(ObjectDestroyer2D)
public:
    // Bit 1 << layer for each layer that is destroyed.
    engine::LayerMask destroyLayer = 0u;

protected:
    void OnTriggerEntered(engine::Collider2D& other) override;
};
