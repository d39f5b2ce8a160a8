#pragma once
// The project file (project.json in the data folder): the scenes by name,
// the first scene, layer and tag names, physics settings and the templates
// instantiated before any scene and kept across scene loads.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/base/Vector2.h"

namespace engine {

struct Project {
    std::vector<std::string> scenes;
    std::string firstScene;
    std::vector<std::string> layers;  // index = layer number, up to 32
    std::vector<std::string> tags;
    Vector2 gravity{0, -9.81f};
    std::vector<std::string> keptTemplates;
    // Sprite sorting layers in drawing order (back first); empty: the renderer's defaults.
    std::vector<std::string> sortingLayers;
    // Where the game's remote configuration is fetched from (http or https);
    // empty: nothing is fetched.
    std::string remoteConfigUrl;
    // The phone that tap targets are measured on ("referencePhone": {"size":
    // [w, h] px, "dpi": n, "minTapTargetMm": mm}): a target must be at least
    // minTapTargetMm across on it.
    Vector2 referencePhoneSize{1080, 2340};
    float referencePhoneDpi = 400;
    float referencePhoneMinTargetMm = 7;

    // The objects one scene or template load may make, the templates inside
    // it included ("maxObjectsPerLoad"); more is refused before memory runs out.
    std::size_t maxObjectsPerLoad = 200000;

    static Result<Project> Load(const std::filesystem::path& file);
    bool HasScene(const std::string& name) const;
    // Layer number of a name, or -1.
    int LayerOf(const std::string& name) const;
    // Bit mask of the named layers; unknown names are ignored.
    unsigned LayerMask(const std::vector<std::string>& names) const;
};

// True for a name that may become one path component inside the data folder:
// letters, digits, '_', '-', '.', ' ' and no "..", not starting with '.'.
bool IsSafeName(const std::string& name);

}  // namespace engine
