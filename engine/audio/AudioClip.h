#pragma once
// A sound: the bytes of data/audio/<name>.wav (or .ogg, Vorbis or Opus),
// with its length read from the file's headers, so the engine can tell when
// a sound has finished without playing it. The window's mixer decodes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/base/Result.h"

namespace engine {

class AudioClip : public Asset {
    TQ_REFLECT(AudioClip)
public:
    enum class Format { Wav, Ogg };

    Format GetFormat() const { return format; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    // Seconds.
    float Length() const { return length; }

    // Reads the headers of a WAV or Ogg file; `label` names it in messages.
    static Result<std::shared_ptr<AudioClip>> FromBytes(std::vector<std::uint8_t> bytes, Format format,
                                                        const std::string& label);

private:
    Format format = Format::Wav;
    std::vector<std::uint8_t> bytes;
    int channels = 0;
    int frequency = 0;
    float length = 0;
};

}  // namespace engine
