/*
 * Builds tweens for UI values by handing the tween library a ref to the component, a getter and a
 * setter.
 */
#include "engine/ui/UiTweens.h"

#include "engine/sched/Tweens.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The lambdas capture a plain reference, which is valid only while the graphic lives; the ref
// beside them lets the tween end with it.
Tween UiTweens::ColorTo(Graphic& graphic, Color to, float duration) {
    return Tweens::ColorTo(
        graphic.SelfRef<Graphic>(), [&graphic] { return graphic.color; }, [&graphic](Color c) { graphic.color = c; }, to,
        duration);
}

Tween UiTweens::FadeTo(Graphic& graphic, float alpha, float duration) {
    return Tweens::AlphaTo(
        graphic.SelfRef<Graphic>(), [&graphic] { return graphic.color; }, [&graphic](Color c) { graphic.color = c; },
        alpha, duration);
}

Tween UiTweens::FadeTo(UiGroup& group, float alpha, float duration) {
    return Tweens::FloatTo(
        group.SelfRef<UiGroup>(), [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, alpha,
        duration);
}

}  // namespace engine
