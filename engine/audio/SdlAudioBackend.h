#pragma once
// Plays sounds through SDL_mixer: one mixer channel per sound, its volume
// set from the final volume (mixer groups included). Clips are decoded on
// first use and kept. Without a sound device it stays silent and says so once.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool IsOpen() const { return open; }

    void Play(const AudioVoice& voice, float volume) override;
    void SetVolume(const AudioVoice& voice, float volume) override;
    void SetLoop(const AudioVoice& voice) override;
    void PassEnded(const AudioVoice& voice) override;
    void Stop(const AudioVoice& voice) override;

private:
    Mix_Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip);
    // The channel a sound plays on, while no later sound has taken it.
    int ChannelOf(int voice) const;

    bool open = false;
    struct CachedChunk {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, CachedChunk> chunks;
    std::map<int, int> channelOwner;  // channel -> voice
    // Sounds started once that loop from their next pass: SDL_mixer cannot
    // change the loop count of a playing channel.
    std::set<int> loopFromNextPass;
    bool warnedFull = false;
};

}  // namespace engine
