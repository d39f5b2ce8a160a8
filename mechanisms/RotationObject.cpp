/*
 * Scales rotationSpeed by the frame's time, so 90 degrees per second over 0.5 seconds turns 45
 * degrees.
 */
#include "mechanisms/RotationObject.h"

#include "engine/object/EngineContext.h"

void RotationObject::OnFrame() { GetTransform().Rotate(rotationSpeed * GetEngine().Clock().DeltaTime(), space); }

TQ_REGISTER_COMPONENT(RotationObject, engine::Component) {
    type.Field("rotationSpeed", &RotationObject::rotationSpeed);
    type.Field("space", &RotationObject::space);
}
