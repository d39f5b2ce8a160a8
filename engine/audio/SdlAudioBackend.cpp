/*
 * Turns requests to play, adjust and stop voices into SDL_mixer channel operations. Play starts a
 * sound at once or copies it into the waiting list, when the device is not settled yet or its clip
 * is still decoding; Settled and Update later start what waits. Volume, loop and stop requests
 * therefore look in the waiting list first and then for the voice's channel. Worker threads hand
 * over results through a release store on an atomic flag, and the main thread reads them after
 * seeing the flag or joining the thread.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
constexpr int kChannels = 32;

// Clamped before scaling to MIX_MAX_VOLUME (128): 0.5 gives 64, and 1.7 gives 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The decoded clip, or none with the reason in `failure`.
Mix_Chunk* Decode(const AudioClip& clip, std::string& failure) {
    // The stream reads the clip's bytes in place, so the clip must outlive this call; for a
    // threaded decode the job's shared pointer ensures that.
    SDL_RWops* stream = SDL_RWFromConstMem(clip.Bytes().data(), static_cast<int>(clip.Bytes().size()));
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) failure = Mix_GetError();
    return chunk;
}
}  // namespace

std::string SdlAudioBackend::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // An empty string means success to the caller, so a failure without a text still needs a
        // message.
        return why.empty() ? "the device cannot be opened" : why;
    }
    Mix_AllocateChannels(kChannels);
    return {};
}

SdlAudioBackend::SdlAudioBackend() : SdlAudioBackend(&SdlAudioBackend::OpenDevice) {}

SdlAudioBackend::SdlAudioBackend(std::function<std::string()> openDevice) {
#if TQ_THREADS
    // The thread writes members of this object, which is why the destructor joins it before
    // anything else.
    opener = std::thread([this, openDevice = std::move(openDevice)] {
        openFailure = openDevice();
        // SDL keeps its error text in storage of the calling thread, which
        // only threads SDL made free by themselves.
        SDL_TLSCleanup();
        opened.store(true, std::memory_order_release);
    });
#else
    openFailure = openDevice();
    opened.store(true, std::memory_order_release);
#endif
}

// The first call that finds the opening ended takes over its outcome; later calls return true
// straight away. That one call may also start or drop waiting sounds.
bool SdlAudioBackend::Settled() {
    if (settled) return true;
    if (!opened.load(std::memory_order_acquire)) return false;
#if TQ_THREADS
    if (opener.joinable()) opener.join();
#endif
    settled = true;
    open = openFailure.empty();
    if (!open) {
        Log::Warning("No sound: " + openFailure);
        waiting.clear();
        return true;
    }
    StartWaiting();
    return true;
}

void SdlAudioBackend::StartWaiting() {
    // Starting a sound can begin a decode, never add to the list.
    std::size_t kept = 0;
    // Sounds that still wait are moved forward in place, keeping their order: of A, B, C with only
    // B started, A stays at 0, C moves to 1 and the list shrinks to two.
    for (std::size_t i = 0; i < waiting.size(); ++i)
        if (!Start(waiting[i].voice, waiting[i].volume)) waiting[kept++] = waiting[i];
    waiting.resize(kept);
}

SdlAudioBackend::Waiting* SdlAudioBackend::WaitingOf(int voice) {
    for (Waiting& sound : waiting)
        if (sound.voice.id == voice) return &sound;
    return nullptr;
}

void SdlAudioBackend::WaitUntilOpened() {
#if TQ_THREADS
    if (!settled && opener.joinable()) opener.join();
#endif
    if (!Settled()) return;
    // Settled may just have begun decoding long clips for waiting sounds, so those decodes are
    // waited for and the list is tried again.
    CollectDecoded(true);
    StartWaiting();
}

void SdlAudioBackend::Update() {
    if (!Settled()) return;
    // Once the device is settled, a sound waits only for a decode, so with none running there is
    // nothing to start.
    if (decoding.empty()) return;
    CollectDecoded(false);
    StartWaiting();
}

void SdlAudioBackend::CollectDecoded([[maybe_unused]] bool wait) {  // without threads nothing waits
    for (auto it = decoding.begin(); it != decoding.end();) {
        Decoding& job = *it->second;
#if TQ_THREADS
        if (!wait && !job.done.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        // Erasing the job destroys its thread object, and destroying an unjoined std::thread ends
        // the program.
        if (job.worker.joinable()) job.worker.join();
#endif
        if (job.chunk)
            chunks[job.clip.get()] = {job.clip, job.chunk};
        else
            Log::Warning("Audio clip '" + job.clip->name + "' cannot be decoded: " + job.failure);
        it = decoding.erase(it);
    }
}

SdlAudioBackend::~SdlAudioBackend() {
#if TQ_THREADS
    if (opener.joinable()) opener.join();
    for (auto& [key, job] : decoding)
        if (job->worker.joinable()) job->worker.join();
#endif
    // Chunks decoded but not yet collected join the cache, so that one loop below frees them all.
    for (auto& [key, job] : decoding)
        if (job->chunk) chunks[key] = {job->clip, job->chunk};
    decoding.clear();
    // Opened after the last frame: it is closed all the same.
    if (!settled && openFailure.empty()) open = true;
    if (!open) return;
    // Undoes OpenDevice backwards: sounds stop, chunks are freed while the mixer is still open,
    // then the mixer and SDL's audio close.
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : chunks) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Callers that pass `pending` let a long clip decode on a thread; without it, a clip not yet
// cached or being decoded is decoded during the call.
Mix_Chunk* SdlAudioBackend::ChunkOf(const std::shared_ptr<AudioClip>& clip, bool* pending) {
    if (pending) *pending = false;
    auto it = chunks.find(clip.get());
    if (it != chunks.end()) {
        // The address may belong to a newer clip once the old one is gone.
        if (!it->second.clip.expired()) return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);
        chunks.erase(it);
    }
    if (auto job = decoding.find(clip.get()); job != decoding.end()) {
        // A clip at the address of one still being decoded is that clip:
        // the decode holds it.
        if (pending) *pending = true;
        return nullptr;
    }
#if TQ_THREADS
    if (pending && clip->Bytes().size() > kDecodeAsideBytes) {
        auto job = std::make_unique<Decoding>();
        job->clip = clip;
        // The thread refers to the heap object itself, which stays where it is when the unique
        // pointer moves into the map.
        Decoding& started = *job;
        started.worker = std::thread([&started] {
            started.chunk = Decode(*started.clip, started.failure);
            // As on the opening thread: SDL's error text is kept per thread.
            SDL_TLSCleanup();
            started.done.store(true, std::memory_order_release);
        });
        decoding[clip.get()] = std::move(job);
        *pending = true;
        return nullptr;
    }
#endif
    std::string failure;
    Mix_Chunk* chunk = Decode(*clip, failure);
    if (!chunk) {
        Log::Warning("Audio clip '" + clip->name + "' cannot be decoded: " + failure);
        return nullptr;
    }
    chunks[clip.get()] = {clip, chunk};
    return chunk;
}

int SdlAudioBackend::ChannelOf(int voice) const {
    for (const auto& [channel, owner] : channelOwner)
        if (owner == voice) return channel;
    return -1;
}

void SdlAudioBackend::Play(const AudioVoice& voice, float volume) {
    if (!voice.clip) return;
    // Settled starts earlier waiting sounds before this one is tried, which keeps the order of
    // requests.
    if (!Settled() || !Start(voice, volume)) waiting.push_back({voice, volume});
}

// True means the sound needs no further attempt, not that it is heard: without a device, a usable
// chunk or a free channel it is dropped instead of queued.
bool SdlAudioBackend::Start(const AudioVoice& voice, float volume) {
    if (!open) return true;
    bool pending = false;
    Mix_Chunk* chunk = ChunkOf(voice.clip, &pending);
    if (pending) return false;
    if (!chunk) return true;
    // The last argument counts repeats after the first pass: -1 repeats without end, 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
    if (channel < 0) {
        if (!warnedFull) Log::Warning("Too many sounds at once; some are not played");
        warnedFull = true;
        return true;
    }
    Mix_Volume(channel, MixVolume(volume));
    // Replaces any earlier owner. If voice 7 ended on channel 3 and voice 9 now gets it,
    // ChannelOf(7) gives -1 and a late Stop for 7 cannot silence 9.
    channelOwner[channel] = voice.id;
    return true;
}

void SdlAudioBackend::SetVolume(const AudioVoice& voice, float volume) {
    if (Waiting* sound = WaitingOf(voice.id)) {
        sound->volume = volume;
        return;
    }
    if (!Settled()) return;
    if (int channel = ChannelOf(voice.id); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioBackend::SetLoop(const AudioVoice& voice) {
    if (Waiting* sound = WaitingOf(voice.id)) {
        sound->voice.loop = voice.loop;
        return;
    }
    if (!Settled()) return;
    const int channel = ChannelOf(voice.id);
    if (channel < 0) return;
    if (voice.loop) {
        // Cancels an end set by an earlier switch-off; the channel is started
        // again, looping, when this pass ends.
        Mix_ExpireChannel(channel, -1);
        loopFromNextPass.insert(voice.id);
        return;
    }
    loopFromNextPass.erase(voice.id);
    const float left = std::max(0.0f, voice.clip->Length() - voice.time);
    // A clip of 2.5 s at 1.2 s expires in 1300 ms. The minimum of 1 matters because SDL_mixer
    // takes 0 or less as no expiry.
    Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround(left * 1000))));
}

void SdlAudioBackend::PassEnded(const AudioVoice& voice) {
    if (!loopFromNextPass.erase(voice.id)) return;
    const int channel = ChannelOf(voice.id);
    Mix_Chunk* chunk = voice.clip ? ChunkOf(voice.clip) : nullptr;
    if (channel < 0 || !chunk) return;
    // Restarting on the same channel keeps its entry in channelOwner and the volume set on it.
    Mix_PlayChannel(channel, chunk, -1);
}

void SdlAudioBackend::Stop(const AudioVoice& voice) {
    if (WaitingOf(voice.id)) {
        std::erase_if(waiting, [&](const Waiting& sound) { return sound.voice.id == voice.id; });
        return;
    }
    if (!Settled()) return;
    // Drops a pending switch to looping, so that a later PassEnded for this voice does nothing.
    loopFromNextPass.erase(voice.id);
    int channel = ChannelOf(voice.id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelOwner.erase(channel);
}

}  // namespace engine
