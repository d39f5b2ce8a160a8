#pragma once
// Calls a parameterless operation by name on every component of a scene
// object that has one, when this component's object is destroyed (also by a
// scene change).
#include <string>

#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"

class MessageOnDestroy : public engine::Component {
    TQ_REFLECT(MessageOnDestroy)
public:
    // None: the component's own object.
    engine::Ref<engine::SceneObject> target;
    // Empty: nothing is sent.
    std::string message;

protected:
    void OnDestroyed() override;
};
