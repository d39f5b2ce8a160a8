#pragma once
// Records what would have been heard: every start, volume change and stop,
// with the clip, the source's object or the world point, and the group.
#include <string>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Play, Volume, Loop, Stop };
    Kind kind = Kind::Play;
    int voice = 0;
    std::string clip;
    // The source's object name; empty for a sound at a point.
    std::string sourceObject;
    bool atPoint = false;
    Vector3 point;
    bool loop = false;
    float volume = 0;
    // "Mixer/Master/Music", or empty.
    std::string group;
};

class HeadlessAudioBackend : public AudioBackend {
public:
    void Play(const AudioVoice& voice, float volume) override;
    void SetVolume(const AudioVoice& voice, float volume) override;
    void SetLoop(const AudioVoice& voice) override;
    void Stop(const AudioVoice& voice) override;

    const std::vector<AudioEvent>& Events() const { return events; }
    // Only the starts.
    std::vector<AudioEvent> Plays() const;
    void Clear() { events.clear(); }

private:
    void Record(AudioEvent::Kind kind, const AudioVoice& voice, float volume);
    std::vector<AudioEvent> events;
};

}  // namespace engine
