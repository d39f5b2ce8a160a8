#include "player/SetZEveryLoop.h"

#include "engine/object/Transform.h"

namespace {
// Below this length of the world scale the object counts as vanished.
constexpr float kVanishedScale = 0.01f;
}  // namespace

void SetZEveryLoop::OnAfterFrame() { SetZ(); }

void SetZEveryLoop::SetZ() {
    engine::Transform& transform = GetTransform();
    if (transform.LossyScale().Length() < kVanishedScale) return;
    engine::Vector3 position = transform.Position();
    position.z = z;
    transform.SetPosition(position);
}

TQ_REGISTER_COMPONENT(SetZEveryLoop, engine::Component) {
    type.Field("z", &SetZEveryLoop::z);
    type.Operation("SetZ", &SetZEveryLoop::SetZ);
}
