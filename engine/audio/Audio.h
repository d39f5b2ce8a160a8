#pragma once
// The sound service: the sounds being played, advanced in game time each
// frame. A sound that is not looping ends when its clip's length has passed;
// volumes (source × one-shot scale × mixer groups) are handed to the backend
// whenever they change. The backend is a record by default; the window
// installs the sound device.
#include <memory>
#include <vector>

#include "engine/object/EngineService.h"
#include "engine/base/Vector3.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/HeadlessAudioBackend.h"

namespace engine {

class Audio : public EngineService {
public:
    explicit Audio(EngineContext& engine);
    ~Audio() override;

    // Starts a sound and returns its id, or 0 when there is no clip.
    int Play(AudioVoice voice);
    void Stop(int voice);
    void StopAllOf(const AudioSource& source);
    bool IsPlaying(int voice) const;
    // Seconds into the current pass of a sound; 0 for one that is not playing.
    float TimeOf(int voice) const;
    const std::vector<AudioVoice>& Voices() const { return voices; }

    // Plays `clip` once at a world point.
    int PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 point, float volume = 1);

    // Multiplies every sound's volume (0..1; the player's volume setting).
    // Playing sounds follow at the next tick.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume; }

    void Tick(float deltaTime) override;

    AudioBackend& Backend() { return *backend; }
    // Stops every sound in the old backend and returns it.
    std::unique_ptr<AudioBackend> SetBackend(std::unique_ptr<AudioBackend> next);
    HeadlessAudioBackend* Headless() { return dynamic_cast<HeadlessAudioBackend*>(backend.get()); }

private:
    float VolumeOf(const AudioVoice& voice) const;
    // `how`: "stop" (asked for) or "end" (played out, or its source went away).
    void End(std::size_t index, const char* how = "stop");
    // The engine's `sounds` trace: "[sounds] start 'bell' one-shot from 'Door' group 'Mixer/SFX' at frame 90".
    void Trace(const char* what, const AudioVoice& voice) const;

    std::vector<AudioVoice> voices;
    int nextId = 1;
    float masterVolume = 1;
    std::unique_ptr<AudioBackend> backend;
};

}  // namespace engine
