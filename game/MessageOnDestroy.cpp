/*
 * Calls the named operation from OnDestroyed, using the component's own object when no target is
 * set.
 */
#include "game/MessageOnDestroy.h"

#include "engine/object/SceneObject.h"

void MessageOnDestroy::OnDestroyed() {
    if (!target) target = Object().SelfRef();
    if (!message.empty()) target->CallOperation(message);
}

TQ_REGISTER_COMPONENT(MessageOnDestroy, engine::Component) {
    type.Field("target", &MessageOnDestroy::target);
    type.Field("message", &MessageOnDestroy::message);
}
