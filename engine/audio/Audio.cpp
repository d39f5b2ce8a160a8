/*
 * Keeps the list of sounding voices and moves them forward in game time, telling the backend of
 * each start, stop, volume or loop change. Play adds a voice, Tick ages it and follows its
 * source's settings, and End takes it out of the list and stops it in the backend. Time is counted
 * here and not asked of the backend, so a sound ends by its clip's length.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/object/EngineContext.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerGroup.h"
#include "engine/audio/AudioSource.h"

namespace engine {

// The backend is never null: it starts as the headless one, and SetBackend puts that in place of a
// null.
Audio::Audio(EngineContext& engine) : EngineService(engine), backend(std::make_unique<HeadlessAudioBackend>()) {}

Audio::~Audio() = default;

int Audio::Play(AudioVoice voice) {
    // Ids start at 1, which leaves 0 free to mean no sound.
    if (!voice.clip) return 0;
    voice.id = nextId++;
    voice.time = 0;
    if (const AudioSource* source = voice.source.Get()) voice.group = source->outputGroup;
    voice.appliedVolume = VolumeOf(voice);
    backend->Play(voice, voice.appliedVolume);
    voices.push_back(std::move(voice));
    return voices.back().id;
}

void Audio::Stop(int voice) {
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (voices[i].id == voice) return End(i);
}

void Audio::StopAllOf(const AudioSource& source) {
    // Backwards, because End erases at i and shifts only the voices already visited.
    for (std::size_t i = voices.size(); i-- > 0;)
        if (voices[i].source.Get() == &source) End(i);
}

bool Audio::IsPlaying(int voice) const {
    return voice != 0 && std::any_of(voices.begin(), voices.end(), [voice](const AudioVoice& v) { return v.id == voice; });
}

int Audio::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 point, float volume) {
    AudioVoice voice;
    voice.clip = std::move(clip);
    voice.atPoint = true;
    voice.point = point;
    voice.volumeScale = volume;
    return Play(std::move(voice));
}

void Audio::Tick(float deltaTime) {
    backend->Update();
    for (std::size_t i = voices.size(); i-- > 0;) {
        AudioVoice& voice = voices[i];
        // A voice from PlayClipAtPoint has no source by design, so atPoint keeps it from being
        // ended here.
        if (!voice.atPoint && voice.source.IsNone()) {
            End(i);
            continue;
        }
        const AudioSource* source = voice.source.Get();
        // Comes before the length check, so a loop flag cleared this frame already lets the
        // current pass be the last.
        if (source && voice.sourceClip && voice.loop != source->loop) {
            voice.loop = source->loop;
            backend->SetLoop(voice);
        }
        voice.time += deltaTime;
        const float length = voice.clip->Length();
        if (voice.time >= length) {
            // A clip without length ends even when looping, as fmod by zero gives no usable time.
            if (!voice.loop || length <= 0) {
                End(i);
                continue;
            }
            // Keeps the overshoot: at 2.1 s in a 2 s clip the next pass stands at 0.1 s.
            voice.time = std::fmod(voice.time, length);
            backend->PassEnded(voice);
        }
        if (source) voice.group = source->outputGroup;
        const float volume = VolumeOf(voice);
        // Compares with the last volume sent, so a slow fade still gets through once its small
        // steps add up.
        if (std::fabs(volume - voice.appliedVolume) > 1e-4f) {
            voice.appliedVolume = volume;
            backend->SetVolume(voice, volume);
        }
    }
}

std::unique_ptr<AudioBackend> Audio::SetBackend(std::unique_ptr<AudioBackend> next) {
    for (const AudioVoice& voice : voices) backend->Stop(voice);
    // After the swap `next` holds the old backend, which is returned to the caller.
    std::swap(backend, next);
    if (!backend) backend = std::make_unique<HeadlessAudioBackend>();
    // Sounds that were playing go on in the new backend, from their start.
    for (const AudioVoice& voice : voices) backend->Play(voice, voice.appliedVolume);
    return next;
}

void Audio::SetMasterVolume(float volume) { masterVolume = std::clamp(volume, 0.0f, 1.0f); }

float Audio::VolumeOf(const AudioVoice& voice) const {
    float volume = voice.volumeScale * masterVolume;
    if (const AudioSource* source = voice.source.Get()) volume *= source->volume;
    if (voice.group) volume *= voice.group->EffectiveVolume();
    // Clamped only after multiplying: scale 2 with source volume 0.25 gives 0.5, not 0.25.
    return std::clamp(volume, 0.0f, 1.0f);
}

void Audio::End(std::size_t index) {
    AudioVoice voice = std::move(voices[index]);
    voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(index));
    backend->Stop(voice);
}

}  // namespace engine
