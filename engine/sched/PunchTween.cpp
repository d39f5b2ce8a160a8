/*
 * Swings a transform's local position along a shrinking sine and puts it back at the end, doing
 * nothing once the target is gone.
 */
#include "engine/sched/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/object/SceneObject.h"

namespace engine {

PunchTween::PunchTween(Transform& target, Vector3 punch, int vibrato, float elasticity)
    : target(target.Object().TransformRef()),
      punch(punch),
      vibrato(std::max(vibrato, 1)),
      elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
    // `this->` picks the Ref member; the plain name is the Transform parameter.
    tie = LifeTie::To(this->target);
}

void PunchTween::Begin() {
    if (Transform* transform = target.Get()) origin = transform->LocalPosition();
}

void PunchTween::Apply(float eased) {
    Transform* transform = target.Get();
    if (!transform) return;
    // With vibrato 1, eased 0.25 gives a sine of 1 and an offset of 0.75 * punch.
    float swing = std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(vibrato) * eased);
    if (swing < 0) swing *= elasticity;
    transform->SetLocalPosition(origin + punch * (swing * (1 - eased)));
}

void PunchTween::ApplyEnd() {
    if (Transform* transform = target.Get()) transform->SetLocalPosition(origin);
}

}  // namespace engine
