#pragma once
#include "engine/audio/AudioVoice.h"

namespace engine {

// Where sounds go: the sound device, or a record. Volumes are final
// (source, one-shot scale and mixer groups already multiplied), 0..1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioVoice& voice, float volume) = 0;
    virtual void SetVolume(const AudioVoice& voice, float volume) = 0;
    // Also called for a sound that has reached its end.
    virtual void Stop(const AudioVoice& voice) = 0;
};

}  // namespace engine
