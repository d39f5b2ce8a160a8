/*
 * Derives z from the base point's y and writes it to the object, leaving x and y alone, once on
 * the first frame or after every frame.
 */
#include "player/SetZBasedOnPosition.h"

void SetZBasedOnPosition::OnFirstFrame() {
    SetZ();
    if (!setEveryLoop) SetEnabled(false);
}

void SetZBasedOnPosition::OnAfterFrame() { SetZ(); }

engine::Vector3 SetZBasedOnPosition::GetBasePoint() const {
    if (const engine::Transform* basePoint = basePointRef.Get()) return basePoint->Position();
    return GetTransform().Position();
}

void SetZBasedOnPosition::SetZ() {
    const float y = GetBasePoint().y;
    // With the default ranges y = 10 gives 0 + 50 * 60 / 100 = 30, and y = 60 gives 55, beyond the
    // range. The two ends of YRange must differ, as their difference is the divisor.
    const float z = ZRange.x + (ZRange.y - ZRange.x) * (y - YRange.x) / (YRange.y - YRange.x);
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.Position();
    position.z = z;
    transform.SetPosition(position);
}

TQ_REGISTER_COMPONENT(SetZBasedOnPosition, engine::Component) {
    type.Field("setEveryLoop", &SetZBasedOnPosition::setEveryLoop);
    type.Field("basePointRef", &SetZBasedOnPosition::basePointRef);
    type.Operation("SetZ", &SetZBasedOnPosition::SetZ);
}
