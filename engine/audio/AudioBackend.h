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
    // A playing sound's loop flag changed (voice.loop is the new one;
    // voice.time is where it is in its current pass): on, it goes on past
    // the clip's end; off, it ends with the current pass.
    virtual void SetLoop(const AudioVoice& voice) = 0;
    // A looping sound started its next pass.
    virtual void PassEnded(const AudioVoice& /*voice*/) {}
    // Once a frame, before the sounds advance.
    virtual void Update() {}
    // Also called for a sound that has reached its end.
    virtual void Stop(const AudioVoice& voice) = 0;
};

}  // namespace engine
