/*
 * Passes each trigger callback with its kind to Raise, which filters it and invokes the matching
 * entries. The filter is static and takes all it needs as arguments, so LayerCollision2D can share
 * it.
 */
#include "utils/LayerTrigger2D.h"

#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"

bool LayerTrigger2D::Accepts(const engine::Transform& own, const engine::SceneObject& other, unsigned layerMask,
                             const std::string& tag, bool oneWay) {
    // The side is judged in local space, so it turns with this object: unrotated and unscaled at y
    // 2, an object at y 1.5 gives -0.5 and is refused.
    if (oneWay && own.InverseTransformPoint(other.GetTransform().Position()).y < 0) return false;
    // The layer is a bit index: layer 3 tests bit value 8. It must stay below the width of
    // unsigned, or the shift is undefined.
    if ((layerMask & (1u << other.Layer())) == 0) return false;
    return tag.empty() || other.HasTag(tag);
}

void LayerTrigger2D::OnTriggerEntered(engine::Collider2D& other) { Raise(TriggerEventType::Enter, other); }
void LayerTrigger2D::OnTriggerStaying(engine::Collider2D& other) { Raise(TriggerEventType::Stay, other); }
void LayerTrigger2D::OnTriggerExited(engine::Collider2D& other) { Raise(TriggerEventType::Exit, other); }

void LayerTrigger2D::Raise(TriggerEventType kind, engine::Collider2D& other) {
    // Evaluated anew for each contact, so a layer or tag changed since Enter can suppress the
    // Exit.
    if (!Accepts(GetTransform(), other.Object(), triggerLayer, requiredTag, oneWay)) return;
    // By index: a call may change the list. Invoke works on its own copy of
    // the calls, so the entry may move while they run.
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].eventType == kind) events[i].entryEvent.Invoke(&other);
}

TQ_REGISTER_COMPONENT(LayerTrigger2D, engine::Component) {
    type.Field("triggerLayer", &LayerTrigger2D::triggerLayer);
    type.Field("requiredTag", &LayerTrigger2D::requiredTag);
    type.Field("events", &LayerTrigger2D::events);
    type.Field("oneWay", &LayerTrigger2D::oneWay);
}
