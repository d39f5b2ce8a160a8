/*
 * Copies the agent's position to its own object after each frame, with or without z, and derives
 * the facing from the sign of the agent's x velocity.
 */
#include "player/NavmeshFollower.h"

#include "engine/object/Transform.h"

void NavmeshFollower::OnAfterFrame() {
    engine::NavAgent* agent = agentToFollow.Get();
    if (!agent) return;
    engine::Transform& agentTransform = agent->GetTransform();
    // Has to be read before the follower moves, since that move carries an agent below it along;
    // the last line writes this value back.
    const engine::Vector3 agentPosition = agentTransform.Position();

    engine::Transform& transform = GetTransform();
    transform.SetPosition(
        ignoreZ ? engine::Vector3{agentPosition.x, agentPosition.y, transform.Position().z} : agentPosition);

    // At exactly 0, as when standing or moving straight up, the previous facing stays.
    const float velocityX = agent->Velocity().x;
    if (velocityX > 0)
        faceRight = true;
    else if (velocityX < 0)
        faceRight = false;

    agentTransform.SetPosition(agentPosition);
}

TQ_REGISTER_COMPONENT(NavmeshFollower, engine::Component) {
    type.Field("agentToFollow", &NavmeshFollower::agentToFollow);
    type.Field("ignoreZ", &NavmeshFollower::ignoreZ);
    type.Field("faceRight", &NavmeshFollower::faceRight);
    type.Operation("FaceRight", static_cast<void (NavmeshFollower::*)(bool)>(&NavmeshFollower::FaceRight));
    type.Property("FaceRight", static_cast<bool (NavmeshFollower::*)() const>(&NavmeshFollower::FaceRight));
}
