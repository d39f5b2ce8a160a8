#pragma once
// The twin of LayerTrigger2D for collisions: turns the collision contacts of
// its object into designer events, with the same layer, tag and one-way
// filters (LayerTrigger2D.h), applied to the other object as the collision
// reports it (its rigid body's object, or its collider's without a body).
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "utils/CollisionEventEntrance.h"

namespace VeskUtils {

class LayerCollision2D : public engine::Component {
    TQ_REFLECT(LayerCollision2D)
public:
    engine::LayerMask triggerLayer = engine::kAllLayers;
    std::string requiredTag;
    // Every entry of the contact's kind runs, in list order.
    std::vector<CollisionEventEntrance> events;
    bool oneWay = false;

protected:
    void OnCollisionBegan(const engine::Collision2D& collision) override;
    void OnCollisionStaying(const engine::Collision2D& collision) override;
    void OnCollisionEnded(const engine::Collision2D& collision) override;

private:
    void Raise(CollisionEventType kind, const engine::Collision2D& collision);
};

}  // namespace VeskUtils
