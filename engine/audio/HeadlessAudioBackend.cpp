/*
 * Turns backend calls into AudioEvents appended to one list, in the order of the calls, without
 * touching a sound device. The overrides differ in the kind and volume they pass to Record, which
 * copies the rest from the voice.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include "engine/object/SceneObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerGroup.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void HeadlessAudioBackend::Play(const AudioVoice& voice, float volume) { Record(AudioEvent::Kind::Play, voice, volume); }

void HeadlessAudioBackend::SetVolume(const AudioVoice& voice, float volume) {
    Record(AudioEvent::Kind::Volume, voice, volume);
}

// A loop change brings no volume, so the last one applied is recorded.
void HeadlessAudioBackend::SetLoop(const AudioVoice& voice) { Record(AudioEvent::Kind::Loop, voice, voice.appliedVolume); }

void HeadlessAudioBackend::Stop(const AudioVoice& voice) { Record(AudioEvent::Kind::Stop, voice, 0); }

std::vector<AudioEvent> HeadlessAudioBackend::Plays() const {
    std::vector<AudioEvent> plays;
    for (const AudioEvent& event : events)
        if (event.kind == AudioEvent::Kind::Play) plays.push_back(event);
    return plays;
}

// Names are copied as text, so an event stays readable after its clip, source or group is gone.
void HeadlessAudioBackend::Record(AudioEvent::Kind kind, const AudioVoice& voice, float volume) {
    AudioEvent event;
    event.kind = kind;
    event.voice = voice.id;
    event.clip = voice.clip ? voice.clip->name : std::string();
    if (const AudioSource* source = voice.source.Get()) event.sourceObject = source->Object().Name();
    event.atPoint = voice.atPoint;
    event.point = voice.point;
    event.loop = voice.loop;
    event.volume = volume;
    if (voice.group) event.group = voice.group->mixerName + "/" + voice.group->Path();
    events.push_back(std::move(event));
}

}  // namespace engine
