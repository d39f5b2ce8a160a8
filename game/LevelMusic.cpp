/*
 * Hands a clip to the installed player, or logs the request; a null clip does neither.
 */
#include "game/LevelMusic.h"

#include "engine/base/Log.h"

void LevelMusic::PlayIfNot(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
    if (!clip) return;
    if (player) {
        player(clip, loop);
        return;
    }
    engine::Log::Info("Music requested: " + clip->name + (loop ? " (loop)" : ""));
}
