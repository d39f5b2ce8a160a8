#pragma once
// Turns the trigger contacts of its object's 2D trigger collider into
// designer events, filtered by the other object's layer and tag and,
// optionally, by the side it comes from. Doors, pressure plates and kill
// zones are wired from it in the editor. VeskUtils::LayerCollision2D is the
// same for collisions.
//
// Filters, in order, for every kind of contact (leaving included): with
// oneWay, an object whose position lies on the negative-y side of this
// object's local space counts for nothing (y exactly 0 passes); then its
// layer must be in triggerLayer; then, when requiredTag is not empty, it
// must carry that tag. So an object that leaves through the negative side
// raises no Exit.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "utils/TriggerEventEntrance.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class LayerTrigger2D : public engine::Component {
    TQ_REFLECT(LayerTrigger2D)
public:
    // The filters shared with LayerCollision2D: whether a contact with
    // `other` counts for a component on `own`.
    static bool Accepts(const engine::Transform& own, const engine::SceneObject& other, unsigned layerMask,
                        const std::string& tag, bool oneWay);

    engine::LayerMask triggerLayer = engine::kAllLayers;
    std::string requiredTag;
    // Every entry of the contact's kind runs, in list order.
    std::vector<TriggerEventEntrance> events;
    bool oneWay = false;

protected:
    void OnTriggerEntered(engine::Collider2D& other) override;
    void OnTriggerStaying(engine::Collider2D& other) override;
    void OnTriggerExited(engine::Collider2D& other) override;

private:
    void Raise(TriggerEventType kind, engine::Collider2D& other);
};
