#pragma once
// Tweens of a sprite renderer's colour. They end, without completion, when
// the renderer is destroyed.
#include "engine/base/Color.h"
#include "engine/sched/Tween.h"

namespace engine {

class SpriteRenderer;

class SpriteTweens {
public:
    static Tween ColorTo(SpriteRenderer& sprite, Color to, float duration);
    // Only the alpha; the other channels may change meanwhile.
    static Tween FadeTo(SpriteRenderer& sprite, float alpha, float duration);
};

}  // namespace engine
