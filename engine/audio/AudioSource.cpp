/*
 * Turns a component's settings into voices of the Audio service. Only the id of the voice begun by
 * Play is kept, and IsPlaying and Time ask about that one. One-shots are tied to the source by its
 * reference alone, which is how Stop finds them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/audio/Audio.h"

namespace engine {

void AudioSource::Play() {
    Audio& audio = GetEngine().Service<Audio>();
    // The previous clip sound ends before the checks below, so a call without a clip or while
    // disabled still silences it. One-shots go on.
    audio.Stop(voice);
    voice = 0;
    if (!clip) return;
    if (!IsRunning()) {
        Log::Warning("AudioSource on '" + Object().Name() + "': cannot play while disabled");
        return;
    }
    AudioVoice started;
    started.clip = clip;
    started.source = SelfRef<AudioSource>();
    started.loop = loop;
    // Marks the voice as the one whose looping follows this source's loop flag while it plays.
    started.sourceClip = true;
    voice = audio.Play(std::move(started));
}

void AudioSource::Stop() {
    // Looked up with FindService and checked, since this also runs from OnDisabled and the service
    // may be absent.
    if (Audio* audio = GetEngine().FindService<Audio>()) audio->StopAllOf(*this);
    voice = 0;
}

bool AudioSource::IsPlaying() const {
    const Audio* audio = GetEngine().FindService<Audio>();
    return audio && audio->IsPlaying(voice);
}

float AudioSource::Time() const {
    const Audio* audio = GetEngine().FindService<Audio>();
    return audio ? audio->TimeOf(voice) : 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> sound, float volumeScale) {
    // Unlike Play, a source that is not running is passed over without a warning.
    if (!sound || !IsRunning()) return;
    AudioVoice started;
    started.clip = std::move(sound);
    started.source = SelfRef<AudioSource>();
    started.volumeScale = volumeScale;
    // The returned id is dropped, so a one-shot never replaces the clip's voice.
    GetEngine().Service<Audio>().Play(std::move(started));
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> sound, Vector3 position, float volume) {
    EngineContext::Current().Service<Audio>().PlayClipAtPoint(std::move(sound), position, volume);
}

void AudioSource::OnEnabled() {
    // Testing the clip here leaves a source without one untouched when it is enabled.
    if (playOnStart && clip) Play();
}

void AudioSource::OnDisabled() { Stop(); }

TQ_REGISTER_COMPONENT(AudioSource, engine::Component) {
    type.Field("clip", &AudioSource::clip);
    type.Field("loop", &AudioSource::loop);
    type.Field("volume", &AudioSource::volume);
    type.Field("playOnStart", &AudioSource::playOnStart);
    type.Field("outputGroup", &AudioSource::outputGroup);
    type.Operation("Play", &AudioSource::Play);
    type.Operation("Stop", &AudioSource::Stop);
    type.Operation("SetVolume", &AudioSource::SetVolume);
    type.Operation("SetLoop", &AudioSource::SetLoop);
    type.Property("IsPlaying", &AudioSource::IsPlaying);
    type.Property("Time", &AudioSource::Time);
}

}  // namespace engine
