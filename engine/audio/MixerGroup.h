#pragma once
// One group of an audio mixer: a volume applied to every sound routed to it
// and to the groups below it. A field of this type names a group in a file
// as "<mixer>/<group>" ("Mixer/Music"); the mixer's name alone means its
// first (top) group.
#include <memory>
#include <string>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

class MixerGroup {
public:
    std::string name;
    // Linear, 0 (silent) .. 1.
    float volume = 1;
    std::shared_ptr<MixerGroup> parent;
    std::string mixerName;

    // "Master/Music": the names from the top group down.
    std::string Path() const;
    // This group's volume times those of the groups above it.
    float EffectiveVolume() const;
};

template <>
struct FieldCodec<std::shared_ptr<MixerGroup>> {
    static Result<void> Read(const Json& value, std::shared_ptr<MixerGroup>& out, LoadContext& context);
    static Json Write(const std::shared_ptr<MixerGroup>& value);
};

}  // namespace engine
