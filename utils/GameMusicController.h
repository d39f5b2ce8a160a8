#pragma once
// The background music: one audio source routed to the "Music" group of the
// mixer "Mixer", so music has a volume of its own. A clip that is already
// the current one is not restarted, so music runs on across scene changes
// when two scenes share it. Levels, the menu and the story scenes ask
// Instance() for their music.
#include <memory>

#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "utils/SingletonBaseBehaviour.h"

namespace VeskUtils {

class GameMusicController : public SingletonBaseBehaviour<GameMusicController> {
    TQ_REFLECT(GameMusicController)
public:
    static constexpr const char* BackgroundMusicMixerName = "Music";
    static constexpr const char* MixerName = "Mixer";

    // With another clip than the source's: sets looping and the clip and
    // plays it from the start. With the source's own clip, playing or
    // stopped, nothing changes.
    void PlayIfNot(std::shared_ptr<engine::AudioClip> clip, bool loop);

    engine::Ref<engine::AudioSource> backgroundMusicAudioSource;

protected:
    void OnAwake() override;
};

}  // namespace VeskUtils
