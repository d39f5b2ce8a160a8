/*
 * Requests the clip once, on the first frame; without a clip or a music controller nothing is
 * requested.
 */
#include "game/SceneMusic.h"

#include "utils/GameMusicController.h"

void SceneMusic::OnFirstFrame() {
    if (!clip) return;
    if (VeskUtils::GameMusicController* music = VeskUtils::GameMusicController::Instance().Get())
        music->PlayIfNot(clip, loop);
}

TQ_REGISTER_COMPONENT(SceneMusic, engine::Component) {
    type.Field("clip", &SceneMusic::clip);
    type.Field("loop", &SceneMusic::loop);
}
