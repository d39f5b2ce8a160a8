#pragma once
// A mixer: named groups in a tree, each with a volume, read from
// data/audio/<name>.json and loaded by name (the game uses "Mixer"):
//   {"groups": [{"name": "Master"},
//               {"name": "Music", "parent": "Master", "volume": 0.8},
//               {"name": "Effects", "parent": "Master"}]}
// A parent is a group listed before; groups without one hang under nothing.
// Volumes may change at run time: the playing sounds follow at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/audio/MixerGroup.h"

namespace engine {

class AudioMixer : public Asset {
    TQ_REFLECT(AudioMixer)
public:
    // In the order of the file.
    const std::vector<std::shared_ptr<MixerGroup>>& Groups() const { return groups; }
    // By name, or by path from the top ("Master/Music"); none when absent.
    std::shared_ptr<MixerGroup> FindGroup(const std::string& nameOrPath) const;
    // The groups whose path contains `subPath`, in file order.
    std::vector<std::shared_ptr<MixerGroup>> FindMatchingGroups(const std::string& subPath) const;
    // False when there is no such group.
    bool SetVolume(const std::string& group, float volume);

    static Result<std::shared_ptr<AudioMixer>> FromJson(const Json& root, const std::string& name,
                                                        const std::string& label);

private:
    std::vector<std::shared_ptr<MixerGroup>> groups;
};

}  // namespace engine
