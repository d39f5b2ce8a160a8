#pragma once
// Drives a 2D rigid body to a point at constant speed. The body is steered
// only while a sequence waits on the result (once per frame, from the frame
// after the step): a stopped sequence leaves the body with its last velocity.
// Distances are 3D, so a target at another depth than the body (by more than
// reachError) is never reached.
#include "commands/CommandBehaviourBase.h"
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"

class CommandPhysics2D : public CommandBehaviourBase {
    TQ_REFLECT(CommandPhysics2D)
public:
    // speed: units per second; done at once when already within reachError.
    CommandResultPtr MoveTo(engine::Ref<engine::Transform> rigidBody, engine::Ref<engine::Transform> targetPosition,
                            float speed, float reachError);
};
