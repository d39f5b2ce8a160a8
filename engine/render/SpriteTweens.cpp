/*
 * Starts colour and alpha tweens that read and write the sprite's colour through callbacks.
 */
#include "engine/render/SpriteTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/sched/Tweens.h"

namespace engine {

Tween SpriteTweens::ColorTo(SpriteRenderer& sprite, Color to, float duration) {
    // The callbacks hold a plain reference; the self reference passed first ties the tween to the
    // renderer's lifetime.
    return Tweens::ColorTo(
        sprite.SelfRef<SpriteRenderer>(), [&sprite] { return sprite.color; }, [&sprite](Color c) { sprite.color = c; },
        to, duration);
}

Tween SpriteTweens::FadeTo(SpriteRenderer& sprite, float alpha, float duration) {
    return Tweens::AlphaTo(
        sprite.SelfRef<SpriteRenderer>(), [&sprite] { return sprite.color; }, [&sprite](Color c) { sprite.color = c; },
        alpha, duration);
}

}  // namespace engine
