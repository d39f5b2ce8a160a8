#pragma once
// Plays a clip from its object: once or looping, at a volume, through a
// mixer group. Disabling or destroying the source stops its sounds.
// PlayClipAtPoint plays a sound that belongs to no source, at a world point.
#include <memory>

#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector3.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerGroup.h"

namespace engine {

class AudioSource : public Component {
    TQ_REFLECT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    // Linear, 0..1.
    float volume = 1;
    // Plays the clip whenever the source is enabled.
    bool playOnStart = true;
    std::shared_ptr<MixerGroup> outputGroup;

    // Starts the clip from its beginning (again, if it was playing).
    void Play();
    void Stop();
    // The clip started by Play is still sounding.
    bool IsPlaying() const;
    // Seconds into the clip started by Play (within the current pass of a
    // loop); 0 when it is not sounding.
    float Time() const;
    // Another sound from this source beside its clip; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> sound, float volumeScale = 1);

    void SetVolume(float value) { volume = value; }
    // Also for the clip that is playing, from the next frame.
    void SetLoop(bool value) { loop = value; }

    // A sound at a world point, in the current engine.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> sound, Vector3 position, float volume = 1);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    int voice = 0;
};

}  // namespace engine
