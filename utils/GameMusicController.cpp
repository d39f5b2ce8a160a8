/*
 * Plays background music through one audio source on the controller's own object, routed to a
 * mixer group when that group can be found. The source is stored before the mixer is looked up, so
 * after a logged mixer failure PlayIfNot still works.
 */
#include "utils/GameMusicController.h"

#include "engine/object/EngineContext.h"
#include "engine/content/Asset.h"
#include "engine/base/Log.h"
#include "engine/audio/AudioMixer.h"

namespace VeskUtils {

void GameMusicController::OnAwake() {
    SingletonBaseBehaviour::OnAwake();
    engine::AudioSource* source = Object().FindComponent<engine::AudioSource>();
    if (!source) source = &Object().AddComponent<engine::AudioSource>();
    backgroundMusicAudioSource = source->SelfRef<engine::AudioSource>();

    auto mixer = GetEngine().Service<engine::AssetLibrary>().Load<engine::AudioMixer>(MixerName);
    if (!mixer) {
        engine::Log::Error("GameMusicController: " + mixer.Message() + "; music plays outside the mixer");
        return;
    }
    auto groups = (*mixer)->FindMatchingGroups(BackgroundMusicMixerName);
    if (groups.empty()) {
        engine::Log::Error(std::string("GameMusicController: the mixer '") + MixerName + "' has no group '" +
                           BackgroundMusicMixerName + "'; music plays outside the mixer");
        return;
    }
    // Several groups can match; the first one takes the music.
    source->outputGroup = groups.front();
}

void GameMusicController::PlayIfNot(std::shared_ptr<engine::AudioClip> clip, bool loop) {
    engine::AudioSource* source = backgroundMusicAudioSource.Get();
    // Clips are compared by pointer, so the same sound held in a second AudioClip object counts as
    // another clip and restarts the music.
    if (!source || source->clip == clip) return;
    source->loop = loop;
    source->clip = std::move(clip);
    source->Play();
}

TQ_REGISTER_COMPONENT(GameMusicController, engine::Component) {
    type.Field("backgroundMusicAudioSource", &GameMusicController::backgroundMusicAudioSource);
}

}  // namespace VeskUtils
