/*
 * Computes a group's path and final volume by climbing its parents, and converts a group reference
 * to and from its text in a file. Write gives the mixer's name and the full path, a form that Read
 * accepts.
 */
#include "engine/audio/MixerGroup.h"

#include "engine/object/EngineContext.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

std::string MixerGroup::Path() const { return parent ? parent->Path() + "/" + name : name; }

// Computed anew at each call: 0.5 under a parent of 0.8 gives 0.4, and a 0 anywhere above silences
// the group.
float MixerGroup::EffectiveVolume() const { return parent ? volume * parent->EffectiveVolume() : volume; }

Result<void> FieldCodec<std::shared_ptr<MixerGroup>>::Read(const Json& value, std::shared_ptr<MixerGroup>& out,
                                                                LoadContext& context) {
    // Cleared first, so null, "" and every error leave no group.
    out.reset();
    if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) return {};
    if (!value.is_string()) return detail::TypeError("a mixer group as \"Mixer/Group\"", value);
    const std::string text = value.get<std::string>();
    const std::size_t slash = text.find('/');
    const std::string mixerName = text.substr(0, slash);
    auto mixer = context.GetEngine().Service<AssetLibrary>().Load<AudioMixer>(mixerName);
    if (!mixer) return mixer.TakeError();
    if (slash == std::string::npos) {
        if ((*mixer)->Groups().empty()) return MakeError("mixer '" + mixerName + "' has no groups");
        out = (*mixer)->Groups().front();
        return {};
    }
    // Only the first slash splits: "Mixer/Master/Music" looks up "Master/Music" in Mixer.
    out = (*mixer)->FindGroup(text.substr(slash + 1));
    if (!out) return MakeError("mixer '" + mixerName + "' has no group '" + text.substr(slash + 1) + "'");
    return {};
}

Json FieldCodec<std::shared_ptr<MixerGroup>>::Write(const std::shared_ptr<MixerGroup>& value) {
    return value ? Json(value->mixerName + "/" + value->Path()) : Json();
}

}  // namespace engine
