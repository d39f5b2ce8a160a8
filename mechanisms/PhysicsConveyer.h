#pragma once
// A belt that works through 2D physics: every physics step it pushes each
// rigid body in solid contact with it towards `velocity` along its own x
// axis, with a continuous force of mass × frictionFactor, unless the body's
// speed along the axis is within velocityError of the target. A body is
// listed once per contact that began and has not ended, and is pushed once
// per listing.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/reflect/TypeRegistry.h"

class PhysicsConveyer : public engine::Component {
    TQ_REFLECT(PhysicsConveyer)
public:
    float Velocity() const { return velocity; }
    int BodyCount() const { return static_cast<int>(rbList.size()); }

    float frictionFactor = 0.4f;
    float velocityError = 0.05f;

protected:
    void OnFixedStep() override;
    void OnCollisionBegan(const engine::Collision2D& collision) override;
    void OnCollisionEnded(const engine::Collision2D& collision) override;

private:
    float velocity = 1;
    std::vector<engine::Ref<engine::RigidBody2D>> rbList;
};
