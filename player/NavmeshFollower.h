#pragma once
// Keeps its object at a navigation agent's position after every frame and
// records which way the agent last moved. The agent's object may hang below
// the follower: it is put back where it was after the follower moved.
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/navigation/NavAgent.h"

class NavmeshFollower : public engine::Component {
    TQ_REFLECT(NavmeshFollower)
public:
    engine::Ref<engine::NavAgent> agentToFollow;
    // Take only x and y from the agent; the follower keeps its own z.
    bool ignoreZ = true;

    // true after the agent last moved towards +x, false towards -x.
    bool FaceRight() const { return faceRight; }
    void FaceRight(bool value) { faceRight = value; }

protected:
    void OnAfterFrame() override;

private:
    bool faceRight = false;
};
