/*
 * Steers a rigid body towards a target by setting its velocity each time the waiting sequence
 * polls the result. MoveTo checks the references once, and the closure it returns does the
 * driving.
 */
#include "commands/CommandPhysics2D.h"

#include "engine/object/SceneObject.h"
#include "engine/physics/RigidBody2D.h"

CommandResultPtr CommandPhysics2D::MoveTo(engine::Ref<engine::Transform> rigidBody,
                                          engine::Ref<engine::Transform> targetPosition, float speed,
                                          float reachError) {
    engine::Transform* body = rigidBody.Get();
    engine::Transform* target = targetPosition.Get();
    if (!body) return ConfigurationError("no rigid body object");
    if (!target) return ConfigurationError("no target position");
    // Checked before the body is looked up, so an object already in reach needs no RigidBody2D and
    // keeps its present velocity.
    if ((target->Position() - body->Position()).Length() <= reachError) return CommandResult::CreateDone();
    auto* physicsBody = body->Object().FindComponent<engine::RigidBody2D>();
    if (!physicsBody) return ConfigurationError("'" + body->Object().Path() + "' has no rigid body");
    engine::Ref<engine::RigidBody2D> driven = physicsBody->SelfRef<engine::RigidBody2D>();
    // Captures references instead of pointers, since either object may be destroyed between polls.
    // Positions are read anew at each poll, so a moving target is followed.
    return CommandResult::CreateWaitUntil([driven, rigidBody, targetPosition, speed, reachError] {
        engine::RigidBody2D* drivenBody = driven.Get();
        engine::Transform* from = rigidBody.Get();
        engine::Transform* to = targetPosition.Get();
        // Either end gone: nothing left to drive to.
        if (!drivenBody || !from || !to) return true;
        engine::Vector3 d = to->Position() - from->Position();
        if (d.Length() <= reachError) {
            // Without this the body would keep the velocity of the last poll after arriving.
            drivenBody->SetVelocity({0, 0});
            return true;
        }
        // Normalizing makes the speed independent of the distance: an offset of (3, 4, 0) at speed
        // 10 gives a velocity of (6, 8).
        engine::Vector3 velocity = d.Normalized() * speed;
        drivenBody->SetVelocity({velocity.x, velocity.y});
        return false;
    });
}

TQ_REGISTER_COMPONENT(CommandPhysics2D, CommandBehaviourBase) {
    type.Operation("MoveTo", &CommandPhysics2D::MoveTo);
}
