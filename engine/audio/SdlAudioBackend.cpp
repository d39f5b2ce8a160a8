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

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::string SdlAudioBackend::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why.empty() ? "the device cannot be opened" : why;
    }
    Mix_AllocateChannels(kChannels);
    return {};
}

SdlAudioBackend::SdlAudioBackend() : SdlAudioBackend(&SdlAudioBackend::OpenDevice) {}

SdlAudioBackend::SdlAudioBackend(std::function<std::string()> openDevice) {
#if TQ_THREADS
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
    std::vector<Waiting> starting = std::move(waiting);
    waiting.clear();
    for (const Waiting& sound : starting) Start(sound.voice, sound.volume);
    return true;
}

void SdlAudioBackend::WaitUntilOpened() {
#if TQ_THREADS
    if (!settled && opener.joinable()) opener.join();
#endif
    Settled();
}

void SdlAudioBackend::Update() { Settled(); }

SdlAudioBackend::~SdlAudioBackend() {
#if TQ_THREADS
    if (opener.joinable()) opener.join();
#endif
    // Opened after the last frame: it is closed all the same.
    if (!settled && openFailure.empty()) open = true;
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : chunks) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkOf(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks.find(clip.get());
    if (it != chunks.end()) {
        // The address may belong to a newer clip once the old one is gone.
        if (!it->second.clip.expired()) return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);
        chunks.erase(it);
    }
    SDL_RWops* stream = SDL_RWFromConstMem(clip->Bytes().data(), static_cast<int>(clip->Bytes().size()));
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) {
        Log::Warning("Audio clip '" + clip->name + "' cannot be decoded: " + Mix_GetError());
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
    if (!Settled()) {
        waiting.push_back({voice, volume});
        return;
    }
    Start(voice, volume);
}

void SdlAudioBackend::Start(const AudioVoice& voice, float volume) {
    if (!open) return;
    Mix_Chunk* chunk = ChunkOf(voice.clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
    if (channel < 0) {
        if (!warnedFull) Log::Warning("Too many sounds at once; some are not played");
        warnedFull = true;
        return;
    }
    Mix_Volume(channel, MixVolume(volume));
    channelOwner[channel] = voice.id;
}

void SdlAudioBackend::SetVolume(const AudioVoice& voice, float volume) {
    if (!Settled()) {
        for (Waiting& sound : waiting)
            if (sound.voice.id == voice.id) sound.volume = volume;
        return;
    }
    if (int channel = ChannelOf(voice.id); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioBackend::SetLoop(const AudioVoice& voice) {
    if (!Settled()) {
        for (Waiting& sound : waiting)
            if (sound.voice.id == voice.id) sound.voice.loop = voice.loop;
        return;
    }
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
    Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround(left * 1000))));
}

void SdlAudioBackend::PassEnded(const AudioVoice& voice) {
    if (!loopFromNextPass.erase(voice.id)) return;
    const int channel = ChannelOf(voice.id);
    Mix_Chunk* chunk = voice.clip ? ChunkOf(voice.clip) : nullptr;
    if (channel < 0 || !chunk) return;
    Mix_PlayChannel(channel, chunk, -1);
}

void SdlAudioBackend::Stop(const AudioVoice& voice) {
    if (!Settled()) {
        std::erase_if(waiting, [&](const Waiting& sound) { return sound.voice.id == voice.id; });
        return;
    }
    loopFromNextPass.erase(voice.id);
    int channel = ChannelOf(voice.id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelOwner.erase(channel);
}

}  // namespace engine
