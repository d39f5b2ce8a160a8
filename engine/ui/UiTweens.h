#pragma once
// Tweens of UI colours and canvas group alpha. They end, without
// completion, when their component is destroyed.
#include "engine/base/Color.h"
#include "engine/sched/Tween.h"

namespace engine {

class UiGroup;
class Graphic;

class UiTweens {
public:
    static Tween ColorTo(Graphic& graphic, Color to, float duration);
    // Only the alpha; the other channels may change meanwhile.
    static Tween FadeTo(Graphic& graphic, float alpha, float duration);
    static Tween FadeTo(UiGroup& group, float alpha, float duration);
};

}  // namespace engine
