#pragma once
// Moves the last link of a chain (a rigid body, normally kinematic) towards
// a target point at a set speed, one physics step at a time, and turns the
// link to point away from this component's position, the chain's anchor.
// The link is placed by moving its transform (a teleport for the physics),
// so the mouth never shoves what it passes over.
#include "engine/base/Ref.h"
#include "engine/base/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/reflect/TypeRegistry.h"

class ChainControl : public engine::Component {
    TQ_REFLECT(ChainControl)
public:
    // World units per second.
    float Speed() const { return speed; }
    void Speed(float value) { speed = value; }
    // Within moveMaxError of the target (x, y), measured at the link's body.
    bool IsAtTarget() const;
    void SetTarget(engine::Ref<engine::Transform> transform);
    // Puts the link at `position` at once, pointing away from the anchor;
    // a link pointing left or straight up is mirrored instead of upside down.
    void WarpTo(engine::Vector3 position);
    void WarpTo(engine::Ref<engine::Transform> transform);

    engine::Ref<engine::RigidBody2D> lastchain;
    // Where the link goes; the link's own position until something sets it.
    engine::Vector3 target;
    float moveMaxError = 0.04f;

protected:
    void OnFirstFrame() override;
    void OnFixedStep() override;

private:
    float speed = 10;
};
