#pragma once
// Plays sounds through SDL_mixer: one mixer channel per sound, its volume
// set from the final volume (mixer groups included). Clips are decoded on
// first use and kept. Without a sound device it stays silent and says so once.
//
// Decoding a long clip (a minute of music) takes milliseconds, more than a
// frame can spare: such a clip is decoded on a thread of its own, and its
// sounds start in the first frame after it is ready, from their beginning.
// Short clips decode at once, so that a tap's sound starts on its frame.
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
    // Waits until the device is open or has failed to open, and until the
    // clips being decoded are ready (tests, tools).
    void WaitUntilOpened();
    // Encoded clips longer than this many bytes decode on a thread.
    static constexpr std::size_t kDecodeAsideBytes = 32 * 1024;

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
    // Starts the waiting sounds whose clips are ready, in order.
    void StartWaiting();
    // Plays the sound now if its clip is decoded; false if it has to wait.
    bool Start(const AudioVoice& voice, float volume);
    // The waiting sound of `voice`, or none.
    struct Waiting;
    Waiting* WaitingOf(int voice);

    // The clip's decoded chunk; none while it is being decoded (`pending`
    // then tells) or when it cannot be decoded.
    Mix_Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip, bool* pending = nullptr);
    // Takes in the clips whose decoding has ended; with `wait`, waits for all.
    void CollectDecoded(bool wait);
    // The channel a sound plays on, while no later sound has taken it.
    int ChannelOf(int voice) const;

    bool open = false;
    bool settled = false;
    std::atomic<bool> opened{false};
    std::string openFailure;
#if TQ_THREADS
    std::thread opener;
#endif
    // Sounds asked for before the device was open or their clip decoded, in order.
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
    // A clip being decoded on a thread: the thread writes `chunk` and
    // `failure`, then sets `done`; the main thread reads them after that.
    struct Decoding {
        std::shared_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        std::string failure;
        std::atomic<bool> done{false};
#if TQ_THREADS
        std::thread worker;
#endif
    };
    std::map<const AudioClip*, std::unique_ptr<Decoding>> decoding;
    std::map<int, int> channelOwner;  // channel -> voice
    // Sounds started once that loop from their next pass: SDL_mixer cannot
    // change the loop count of a playing channel.
    std::set<int> loopFromNextPass;
    bool warnedFull = false;
};

}  // namespace engine
