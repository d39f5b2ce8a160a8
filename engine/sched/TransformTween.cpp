/*
 * Reads and writes one chosen property of a transform through a weak reference, checked on each
 * access. The base class calls Begin() once before the first Apply() or ApplyEnd(), so `from` is
 * set by then.
 */
#include "engine/sched/TransformTween.h"

#include "engine/object/SceneObject.h"

namespace engine {

TransformTween::TransformTween(Transform& target, Property property, Vector3 to)
    : target(target.Object().TransformRef()), property(property), to(to) {
    // `this->` matters: the plain name is the constructor's Transform& parameter, not the Ref
    // member.
    tie = LifeTie::To(this->target);
}

void TransformTween::Begin() {
    if (Transform* transform = target.Get()) from = Read(*transform);
}

void TransformTween::Apply(float eased) {
    if (Transform* transform = target.Get()) Write(*transform, Vector3::Lerp(from, to, eased));
}

void TransformTween::ApplyEnd() {
    // Writes `to` itself rather than an interpolated value, so no rounding is left at the end.
    if (Transform* transform = target.Get()) Write(*transform, to);
}

Vector3 TransformTween::Read(const Transform& transform) const {
    switch (property) {
        case Property::Position: return transform.Position();
        case Property::LocalPosition: return transform.LocalPosition();
        case Property::LocalScale: return transform.LocalScale();
    }
    return {};
}

void TransformTween::Write(Transform& transform, Vector3 value) const {
    switch (property) {
        case Property::Position: transform.SetPosition(value); break;
        case Property::LocalPosition: transform.SetLocalPosition(value); break;
        case Property::LocalScale: transform.SetLocalScale(value); break;
    }
}

}  // namespace engine
