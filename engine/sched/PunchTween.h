#pragma once
// Punches a transform's local position: it springs towards `punch` and
// back, swinging `vibrato` times around where it was at the tween's first
// step with a linearly shrinking amplitude, and ends exactly there.
// `elasticity` (0..1) is how far it swings past the start on the other side
// of each swing: 1 as far as towards the punch, 0 not past the start.
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"
#include "engine/base/Vector3.h"
#include "engine/sched/TweenState.h"

namespace engine {

class PunchTween : public TweenState {
public:
    PunchTween(Transform& target, Vector3 punch, int vibrato, float elasticity);

protected:
    void Begin() override;
    void Apply(float eased) override;
    void ApplyEnd() override;

private:
    Ref<Transform> target;
    Vector3 punch;
    int vibrato;
    float elasticity;
    Vector3 origin;
};

}  // namespace engine
