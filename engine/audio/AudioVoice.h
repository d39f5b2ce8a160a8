#pragma once
#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/Vector3.h"

namespace engine {

class AudioClip;
class MixerGroup;
class AudioSource;

// One sound being played: a source's clip, a source's one-shot, or a
// one-shot at a world point. Times are game time, so a finished sound is
// noticed the same way with and without a sound device.
struct AudioVoice {
    int id = 0;
    std::shared_ptr<AudioClip> clip;
    // None for a sound played at a point.
    Ref<AudioSource> source;
    // The source's own clip (not a one-shot): it follows the source's loop flag.
    bool sourceClip = false;
    bool atPoint = false;
    Vector3 point;
    bool loop = false;
    // Multiplies the source's volume (a one-shot's scale) or is the volume (at a point).
    float volumeScale = 1;
    std::shared_ptr<MixerGroup> group;
    float time = 0;
    // The volume last handed to the backend.
    float appliedVolume = -1;
};

}  // namespace engine
