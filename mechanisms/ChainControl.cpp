/*
 * Walks the chain's last link towards target in capped steps. OnFixedStep works out the next point
 * and hands it to WarpTo, which places, turns and mirrors the link, so a stepped move and a direct
 * warp leave it posed alike. IsAtTarget both ends the stepping and tells outside callers that the
 * link has arrived.
 */
#include "mechanisms/ChainControl.h"

#include <cmath>
#include <numbers>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"

bool ChainControl::IsAtTarget() const {
    const engine::RigidBody2D* link = lastchain.Get();
    // Without a link the chain counts as arrived, so a caller waiting for arrival is not held up.
    if (!link) return true;
    return engine::Vector2::Distance({target.x, target.y}, link->Position()) <= moveMaxError;
}

void ChainControl::SetTarget(engine::Ref<engine::Transform> transform) {
    // Copies the position once; the target does not follow the transform afterwards. A reference
    // that is gone leaves the old target in place.
    if (const engine::Transform* at = transform.Get()) target = at->Position();
}

// Leaves target unchanged, so unless that is also moved, the next physics steps draw the link back
// towards it.
void ChainControl::WarpTo(engine::Vector3 position) {
    engine::RigidBody2D* link = lastchain.Get();
    if (!link) return;
    engine::Transform& transform = link->GetTransform();
    transform.SetPosition(position);
    const engine::Vector3 anchor = GetTransform().Position();
    const engine::Vector2 dir = engine::Vector2{position.x - anchor.x, position.y - anchor.y}.Normalized();
    // The link's right axis along dir, turned about z only.
    if (dir.SqrLength() > 0) transform.SetRotationZ(std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float>);
    engine::Vector3 scale = transform.LocalScale();
    // Taking the absolute value first makes repeated calls stable. For a link pointing left, dir
    // is (-1, 0), the angle is 180 degrees and a scale.y of 1 becomes -1, and stays -1 on the next
    // call.
    scale.y = dir.x > 0 ? std::fabs(scale.y) : -std::fabs(scale.y);
    transform.SetLocalScale(scale);
}

void ChainControl::WarpTo(engine::Ref<engine::Transform> transform) {
    if (const engine::Transform* at = transform.Get()) WarpTo(at->Position());
}

void ChainControl::OnFirstFrame() {
    if (const engine::RigidBody2D* link = lastchain.Get()) {
        const engine::Vector2 at = link->Position();
        // Overwrites any target set before the first frame, so the link starts at rest.
        target = {at.x, at.y, 0};
    }
}

void ChainControl::OnFixedStep() {
    engine::RigidBody2D* link = lastchain.Get();
    if (!link || IsAtTarget()) return;
    const engine::Vector3 from = link->GetTransform().Position();
    const engine::Vector2 to{target.x, target.y};
    const engine::Vector2 offset = to - engine::Vector2{from.x, from.y};
    const float step = speed * GetEngine().Clock().DeltaTime();
    const float distance = offset.Length();
    // Never past the target.
    const engine::Vector2 next = distance <= step ? to : engine::Vector2{from.x, from.y} + offset * (step / distance);
    // The link is put at z 0 whatever target.z holds.
    WarpTo({next.x, next.y, 0});
}

TQ_REGISTER_COMPONENT(ChainControl, engine::Component) {
    type.Field("lastchain", &ChainControl::lastchain);
    type.Field("target", &ChainControl::target);
    type.Field("moveMaxError", &ChainControl::moveMaxError);
    type.Field("speed", &ChainControl::speed);
    type.Operation("SetTarget", &ChainControl::SetTarget);
    type.Operation("WarpTo", static_cast<void (ChainControl::*)(engine::Ref<engine::Transform>)>(&ChainControl::WarpTo));
    type.Operation("Speed", static_cast<void (ChainControl::*)(float)>(&ChainControl::Speed));
    type.Property("Speed", static_cast<float (ChainControl::*)() const>(&ChainControl::Speed));
    type.Property("IsAtTarget", &ChainControl::IsAtTarget);
}
