#pragma once
// How a level asks for its background music. The music controller installs
// `player`; until one is installed a request is only logged, so levels run
// (and tests check their requests) without any audio.
#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"

class LevelMusic {
public:
    // Plays `clip` unless it is already the current clip, looping as asked.
    using Player = std::function<void(const std::shared_ptr<engine::AudioClip>& clip, bool loop)>;
    static inline Player player;

    static void PlayIfNot(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
};
