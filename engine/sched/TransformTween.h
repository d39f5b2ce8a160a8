#pragma once
// Tweens a transform's world position, local position or local scale from
// its value at the tween's first step to a fixed end value.
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"
#include "engine/base/Vector3.h"
#include "engine/sched/TweenState.h"

namespace engine {

class TransformTween : public TweenState {
public:
    enum class Property { Position, LocalPosition, LocalScale };

    TransformTween(Transform& target, Property property, Vector3 to);

protected:
    void Begin() override;
    void Apply(float eased) override;
    void ApplyEnd() override;

private:
    Vector3 Read(const Transform& transform) const;
    void Write(Transform& transform, Vector3 value) const;

    Ref<Transform> target;
    Property property;
    Vector3 from;
    Vector3 to;
};

}  // namespace engine
