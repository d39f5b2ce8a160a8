/*
 * Collision callbacks keep rbList, and the fixed step reads it to push the listed bodies along the
 * belt's current right direction. Contacts without a rigid body are ignored.
 */
#include "mechanisms/PhysicsConveyer.h"

#include <algorithm>

#include "engine/object/Transform.h"
#include "engine/physics/Collision2D.h"

void PhysicsConveyer::OnFixedStep() {
    const engine::Vector3 right = GetTransform().Right();
    const engine::Vector2 dir{right.x, right.y};
    // Bodies gone without a contact end leave the list here.
    std::erase_if(rbList, [](const engine::Ref<engine::RigidBody2D>& body) { return !body; });
    for (const auto& entry : rbList) {
        engine::RigidBody2D* body = entry.Get();
        const engine::Vector2 v = body->Velocity();
        // The dot product is the body's speed along the belt. With velocity 1 and velocityError
        // 0.05, a speed of 0.9 leaves 0.1 and is pushed forwards, 0.97 is left alone, and 1.2 is
        // pushed back.
        const float diff = velocity - (dir.x * v.x + dir.y * v.y);
        // Scaling by mass gives light and heavy bodies the same acceleration.
        const float push = body->Mass() * frictionFactor;
        if (diff > velocityError)
            body->AddForce({dir.x * push, dir.y * push});
        else if (diff < -velocityError)
            body->AddForce({-dir.x * push, -dir.y * push});
    }
}

void PhysicsConveyer::OnCollisionBegan(const engine::Collision2D& collision) {
    if (collision.rigidBody) rbList.push_back(collision.rigidBody->SelfRef<engine::RigidBody2D>());
}

void PhysicsConveyer::OnCollisionEnded(const engine::Collision2D& collision) {
    if (!collision.rigidBody) return;
    auto it = std::find_if(rbList.begin(), rbList.end(),
                           [&](const auto& entry) { return entry.Get() == collision.rigidBody; });
    // Removes a single listing, so a body with another open contact stays on the belt.
    if (it != rbList.end()) rbList.erase(it);
}

TQ_REGISTER_COMPONENT(PhysicsConveyer, engine::Component) {
    type.Field("velocity", &PhysicsConveyer::velocity);
    type.Field("frictionFactor", &PhysicsConveyer::frictionFactor);
    type.Field("velocityError", &PhysicsConveyer::velocityError);
    type.Property("BodyCount", &PhysicsConveyer::BodyCount);
}
