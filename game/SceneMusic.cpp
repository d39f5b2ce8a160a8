#include "game/SceneMusic.h"

#include "game/LevelMusic.h"

void SceneMusic::OnFirstFrame() { LevelMusic::PlayIfNot(clip, loop); }

TQ_REGISTER_COMPONENT(SceneMusic, engine::Component) {
    type.Field("clip", &SceneMusic::clip);
    type.Field("loop", &SceneMusic::loop);
}
