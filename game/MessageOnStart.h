#pragma once
// Calls a parameterless operation by name on every component of a scene
// object that has one, on this component's first frame.
#include <string>

#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"

class MessageOnStart : public engine::Component {
    TQ_REFLECT(MessageOnStart)
public:
    // None: the component's own object.
    engine::Ref<engine::SceneObject> target;
    // Empty: nothing is sent.
    std::string message;

protected:
    void OnFirstFrame() override;
};
