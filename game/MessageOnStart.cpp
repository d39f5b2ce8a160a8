/*
 * Calls the named operation from OnFirstFrame, using the component's own object when no target is
 * set.
 */
#include "game/MessageOnStart.h"

#include "engine/object/SceneObject.h"

void MessageOnStart::OnFirstFrame() {
    if (!target) target = Object().SelfRef();
    if (!message.empty()) target->CallOperation(message);
}

TQ_REGISTER_COMPONENT(MessageOnStart, engine::Component) {
    type.Field("target", &MessageOnStart::target);
    type.Field("message", &MessageOnStart::message);
}
