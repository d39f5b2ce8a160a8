/*
 * Turns a tween's linear progress into eased progress.
 */
#include "engine/sched/Ease.h"

#include <algorithm>

namespace engine {

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        // Halfway gives 0.5 * 1.5 = 0.75.
        case Ease::OutQuad: return t * (2 - t);
    }
    return t;
}

}  // namespace engine
