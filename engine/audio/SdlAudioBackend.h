#pragma once
// Plays sounds through SDL_mixer: one mixer channel per sound, its volume
// set from the final volume (mixer groups included). Clips are decoded on
// first use and kept. Without a sound device it stays silent and says so once.
//
// Opening the device can wait on the sound system for a tenth of a second,
// so it is opened on a thread of its own while the window shows its first
// frames; sounds asked for meanwhile wait, and start from their beginning
// in the first frame after the device is open. Only the opening runs on
// that thread; everything else, the mixer included, is used from the main
// thread once the thread has been joined. A build without threads
// (Threads.h) opens the device at once.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Threads.h"

#if TQ_THREADS
#include <thread>
#endif

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    // `openDevice` opens SDL's audio and the mixer and returns why not, or
    // nothing (tests hold the opening back with one of their own).
    explicit SdlAudioBackend(std::function<std::string()> openDevice);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Whether the device is open; false while it is being opened.
    bool IsOpen() const { return open; }
    // Waits until the device is open or has failed to open (tests, tools).
    void WaitUntilOpened();

    void Play(const AudioVoice& voice, float volume) override;
    void SetVolume(const AudioVoice& voice, float volume) override;
    void SetLoop(const AudioVoice& voice) override;
    void PassEnded(const AudioVoice& voice) override;
    void Stop(const AudioVoice& voice) override;
    void Update() override;

private:
public:
    // SDL's audio and the mixer, on the opening thread; the message says why not.
    static std::string OpenDevice();

private:
    // On the main thread: takes the outcome once the opening has ended.
    // False while it has not.
    bool Settled();
    void Start(const AudioVoice& voice, float volume);

    Mix_Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip);
    // The channel a sound plays on, while no later sound has taken it.
    int ChannelOf(int voice) const;

    bool open = false;
    bool settled = false;
    std::atomic<bool> opened{false};
    std::string openFailure;
#if TQ_THREADS
    std::thread opener;
#endif
    // Sounds asked for before the device was open, in order.
    struct Waiting {
        AudioVoice voice;
        float volume = 0;
    };
    std::vector<Waiting> waiting;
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
