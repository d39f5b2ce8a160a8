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

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No sound: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open = true;
}

SdlAudioBackend::~SdlAudioBackend() {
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
    if (!open || !voice.clip) return;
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
    if (int channel = ChannelOf(voice.id); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioBackend::Stop(const AudioVoice& voice) {
    int channel = ChannelOf(voice.id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelOwner.erase(channel);
}

}  // namespace engine
