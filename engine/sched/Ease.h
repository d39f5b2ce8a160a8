#pragma once
// Easing curves of tweens: they map linear progress 0..1 to eased progress.

namespace engine {

enum class Ease {
    Linear,
    OutQuad,  // the default: fast start, slowing towards the end
};

// `t` is clamped to 0..1; the result is 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

}  // namespace engine
