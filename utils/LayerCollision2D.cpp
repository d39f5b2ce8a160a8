/*
 * Maps the three contact callbacks to event kinds and hands them to Raise, which applies the
 * shared filter once and then invokes the matching entries.
 */
#include "utils/LayerCollision2D.h"

#include "engine/object/SceneObject.h"
#include "utils/LayerTrigger2D.h"

namespace VeskUtils {

void LayerCollision2D::OnCollisionBegan(const engine::Collision2D& collision) {
    Raise(CollisionEventType::Enter, collision);
}
void LayerCollision2D::OnCollisionStaying(const engine::Collision2D& collision) {
    Raise(CollisionEventType::Stay, collision);
}
void LayerCollision2D::OnCollisionEnded(const engine::Collision2D& collision) {
    Raise(CollisionEventType::Exit, collision);
}

void LayerCollision2D::Raise(CollisionEventType kind, const engine::Collision2D& collision) {
    if (!LayerTrigger2D::Accepts(GetTransform(), collision.Object(), triggerLayer, requiredTag, oneWay)) return;
    // Walks by index and rereads the size, because an invoked event may change the list and would
    // invalidate iterators. With entries Enter, Exit, Enter, an Enter contact invokes entries 0
    // and 2.
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].eventType == kind) events[i].entryEvent.Invoke(collision);
}

TQ_REGISTER_COMPONENT(LayerCollision2D, engine::Component) {
    type.Field("triggerLayer", &LayerCollision2D::triggerLayer);
    type.Field("requiredTag", &LayerCollision2D::requiredTag);
    type.Field("events", &LayerCollision2D::events);
    type.Field("oneWay", &LayerCollision2D::oneWay);
}

}  // namespace VeskUtils
