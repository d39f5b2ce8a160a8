#pragma once
// Turns its object at a constant angular speed (a windmill's sails, a
// spinning sign), about the world axes or the object's own.
#include "engine/base/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

class RotationObject : public engine::Component {
    TQ_REFLECT(RotationObject)
public:
    // Degrees per second about x, y and z.
    engine::Vector3 rotationSpeed;
    // World (0) or the object's own axes (1).
    engine::Space space = engine::Space::World;

protected:
    void OnFrame() override;
};
