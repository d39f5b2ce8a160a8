/*
 * Tests the entering collider's object against destroyLayer and destroys it on a match: layer 3
 * gives the bit 8, so a mask of 8 or 9 catches it.
 */
#include "mechanisms/ObjectDestroyer2D.h"

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"

void ObjectDestroyer2D::OnTriggerEntered(engine::Collider2D& other) {
    engine::SceneObject& object = other.Object();
    if (destroyLayer & (1u << object.Layer())) GetEngine().Destroy(object);
}

TQ_REGISTER_COMPONENT(ObjectDestroyer2D, engine::Component) {
    type.Field("destroyLayer", &ObjectDestroyer2D::destroyLayer);
}
