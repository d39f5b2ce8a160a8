/*
 * Builds a mixer's groups from JSON, finds them by name or path and changes their volumes. The
 * loader reads the file and passes it to FromJson, which makes the groups one at a time in file
 * order and links each to a parent already in the list, so parents stand before their children.
 * Lookups hand out the shared groups themselves, so a volume set here is seen by everyone who
 * holds the group.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/base/Quote.h"
#include "engine/object/EngineContext.h"
#include "engine/base/JsonFile.h"

namespace engine {

// The first match in file order wins; the name and then the full path are tried on each group in
// turn.
std::shared_ptr<MixerGroup> AudioMixer::FindGroup(const std::string& nameOrPath) const {
    for (const auto& group : groups)
        if (group->name == nameOrPath || group->Path() == nameOrPath) return group;
    return nullptr;
}

// A plain, case-sensitive substring test: "Master" finds Master and also Master/Music, while an
// empty text finds every group.
std::vector<std::shared_ptr<MixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<std::shared_ptr<MixerGroup>> found;
    for (const auto& group : groups)
        if (group->Path().find(subPath) != std::string::npos) found.push_back(group);
    return found;
}

bool AudioMixer::SetVolume(const std::string& group, float volume) {
    auto found = FindGroup(group);
    // Out-of-range values are clamped here, while FromJson refuses them.
    if (found) found->volume = std::clamp(volume, 0.0f, 1.0f);
    return found != nullptr;
}

Result<std::shared_ptr<AudioMixer>> AudioMixer::FromJson(const Json& root, const std::string& name,
                                                        const std::string& label) {
    if (!root.is_object() || !root.contains("groups") || !root["groups"].is_array())
        return MakeError(label + ": expected {\"groups\": [...]}");
    // Unknown keys are errors, so a misspelt one is not silently ignored.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "groups") return MakeError(label + ": unknown key " + Quote(it.key()));
    auto mixer = std::make_shared<AudioMixer>();
    mixer->name = name;
    const Json& list = root["groups"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = label + ": groups[" + std::to_string(i) + "]";
        const Json& description = list[i];
        if (!description.is_object() || !description.contains("name") || !description["name"].is_string() || description["name"].get<std::string>().empty())
            return MakeError(where + ": a group needs a 'name'");
        auto group = std::make_shared<MixerGroup>();
        group->name = description["name"].get<std::string>();
        group->mixerName = name;
        // Names must be unique in the whole mixer, not just under one parent, since FindGroup
        // takes a bare name.
        if (mixer->FindGroup(group->name)) return MakeError(where + ": a second group named '" + group->name + "'");
        for (auto it = description.begin(); it != description.end(); ++it) {
            if (it.key() == "name") continue;
            if (it.key() == "volume") {
                if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 1)
                    return MakeError(where + ": 'volume': expected a number 0..1, got " + it->dump());
                group->volume = it->get<float>();
            } else if (it.key() == "parent") {
                if (!it->is_string()) return MakeError(where + ": 'parent': expected a group name");
                // The group itself is not in the list yet, so it can be neither its own parent nor
                // part of a cycle; Path and EffectiveVolume, which climb the parents, therefore
                // end.
                group->parent = mixer->FindGroup(it->get<std::string>());
                if (!group->parent)
                    return MakeError(where + ": 'parent': no group " + Quote(it->get<std::string>()) + " listed before it");
            } else {
                return MakeError(where + ": unknown key " + Quote(it.key()));
            }
        }
        mixer->groups.push_back(group);
    }
    return mixer;
}

TQ_REGISTER_ASSET(AudioMixer, "audio") {
    type.Loader([](const std::string& name, EngineContext& engine) -> Result<std::shared_ptr<void>> {
        const std::string label = "audio/" + name + ".json";
        auto root = ReadJsonFile(engine.Config().dataFolder / "audio" / (name + ".json"), label);
        if (!root) return root.TakeError();
        auto mixer = AudioMixer::FromJson(*root, name, label);
        if (!mixer) return mixer.TakeError();
        return std::static_pointer_cast<void>(*mixer);
    });
}

}  // namespace engine
