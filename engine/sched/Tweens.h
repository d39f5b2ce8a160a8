#pragma once
// Makes tweens; each starts at once (its first frame is the current one) and
// returns a Tween handle (Tween.h has the timing rule). Durations are in
// seconds of game time; the default ease is Ease::OutQuad.
//
//     Tweens::Move(GetTransform(), {2, 1, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([this] { Land(); });
//
// Tweens of other components' properties are one line on top of FloatTo,
// ColorTo or AlphaTo: the getter and setter are called only while `target`
// is alive, so they may use a raw reference to it. For example, beside a
// SpriteRenderer:
//
//     Tween FadeSprite(SpriteRenderer& sprite, float alpha, float duration) {
//         return Tweens::AlphaTo(sprite.SelfRef<SpriteRenderer>(), [&sprite] { return sprite.color; },
//                                [&sprite](Color c) { sprite.color = c; }, alpha, duration);
//     }
#include <functional>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector3.h"
#include "engine/sched/LifeTie.h"
#include "engine/sched/Sequence.h"
#include "engine/sched/Tween.h"

namespace engine {

class Transform;

class Tweens {
public:
    // World position.
    static Tween Move(Transform& target, Vector3 to, float duration);
    static Tween MoveLocal(Transform& target, Vector3 to, float duration);
    static Tween ScaleLocal(Transform& target, Vector3 to, float duration);
    // Springs the local position towards `punch` and back, `vibrato`
    // swings (at least 1) with elasticity 0..1 (PunchTween.h); it ends
    // exactly where it started.
    static Tween PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);

    template <class U>
    static Tween FloatTo(const Ref<U>& target, std::function<float()> getter, std::function<void(float)> setter,
                         float to, float duration) {
        return MakeFloat(LifeTie::To(target), std::move(getter), std::move(setter), to, duration);
    }
    template <class U>
    static Tween ColorTo(const Ref<U>& target, std::function<Color()> getter, std::function<void(Color)> setter,
                         Color to, float duration) {
        return MakeColor(LifeTie::To(target), std::move(getter), std::move(setter), to, duration);
    }
    // Only the alpha of a colour (AlphaTween.h).
    template <class U>
    static Tween AlphaTo(const Ref<U>& target, std::function<Color()> getter, std::function<void(Color)> setter,
                         float alpha, float duration) {
        return MakeAlpha(LifeTie::To(target), std::move(getter), std::move(setter), alpha, duration);
    }
    // Hands the eased progress, 0 to exactly 1, to `apply`; an empty
    // `target` handle means the tween has no target to outlive.
    template <class U>
    static Tween Progress(const Ref<U>& target, std::function<void(float)> apply, float duration) {
        return MakeProgress(LifeTie::To(target), std::move(apply), duration);
    }

    static Sequence NewSequence();

private:
    static Tween MakeFloat(LifeTie tie, std::function<float()> getter, std::function<void(float)> setter,
                           float to, float duration);
    static Tween MakeColor(LifeTie tie, std::function<Color()> getter, std::function<void(Color)> setter,
                           Color to, float duration);
    static Tween MakeAlpha(LifeTie tie, std::function<Color()> getter, std::function<void(Color)> setter,
                           float alpha, float duration);
    static Tween MakeProgress(LifeTie tie, std::function<void(float)> apply, float duration);
};

}  // namespace engine
