/*
 * Reads the project file into a Project and refuses the whole file at the first value that does
 * not fit, with an error naming the file and, past the top-level check, the key. Absent keys leave
 * the struct's defaults standing. Scenes are read before firstScene because that name is checked
 * against them. The lookups search the loaded lists in order, and a layer's place in its list is
 * both its number and its bit in a mask.
 */
#include "engine/object/Project.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/Quote.h"
#include "engine/base/Files.h"
#include "engine/base/JsonFile.h"

namespace engine {

using nlohmann::json;

namespace {
// An absent key gives an empty list, so the caller's lists are all optional. One entry that is not
// a string fails the whole list; the error counts from 0, so 'tags'[2] is the third entry.
Result<std::vector<std::string>> ReadNames(const json& root, const char* key, const std::string& file) {
    std::vector<std::string> names;
    if (!root.contains(key)) return names;
    const json& value = root.at(key);
    if (!value.is_array()) return MakeError(file + ": '" + key + "': expected an array of names");
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string())
            return MakeError(file + ": '" + key + "'[" + std::to_string(i) + "]: expected a string");
        names.push_back(value[i].get<std::string>());
    }
    return names;
}
}  // namespace

// Fills a local Project and returns it only once all checks have passed, so a caller gets a
// complete project or an error.
Result<Project> Project::Load(const std::filesystem::path& path) {
    const std::string file = path.string();
    auto parsed = ReadJsonFile(path, file);
    if (!parsed) return parsed.TakeError();
    const json& root = *parsed;
    // contains() is false on anything but an object, so without this check a file holding an array
    // would load as a project of defaults.
    if (!root.is_object()) return MakeError(file + ": expected an object");

    Project project;
    auto scenes = ReadNames(root, "scenes", file);
    if (!scenes) return scenes.TakeError();
    project.scenes = *scenes;
    // A scene name may become part of a path, so one such as "../other" is refused here and not
    // when the scene is opened.
    for (const std::string& scene : project.scenes)
        if (!IsSafeName(scene)) return MakeError(file + ": 'scenes': '" + scene + "' is not a valid scene name");
    auto layers = ReadNames(root, "layers", file);
    if (!layers) return layers.TakeError();
    project.layers = *layers;
    // LayerMask shifts 1u by the layer number: numbers 0 to 31 fit a 32-bit mask, and a shift by
    // 32 would be undefined.
    if (project.layers.size() > 32) return MakeError(file + ": 'layers': at most 32 layers");
    auto tags = ReadNames(root, "tags", file);
    if (!tags) return tags.TakeError();
    project.tags = *tags;
    auto kept = ReadNames(root, "keptTemplates", file);
    if (!kept) return kept.TakeError();
    project.keptTemplates = *kept;
    auto sortingLayers = ReadNames(root, "sortingLayers", file);
    if (!sortingLayers) return sortingLayers.TakeError();
    project.sortingLayers = *sortingLayers;

    if (root.contains("firstScene")) {
        if (!root["firstScene"].is_string()) return MakeError(file + ": 'firstScene': expected a string");
        project.firstScene = root["firstScene"].get<std::string>();
        // An empty firstScene fails too, since no listed scene name can be empty.
        if (!project.HasScene(project.firstScene))
            return MakeError(file + ": 'firstScene': '" + project.firstScene + "' is not in 'scenes'");
    } else if (!project.scenes.empty()) {
        // With no scenes listed either, firstScene stays empty.
        project.firstScene = project.scenes.front();
    }
    if (root.contains("remoteConfigUrl")) {
        const json& url = root["remoteConfigUrl"];
        if (!url.is_string()) return MakeError(file + ": 'remoteConfigUrl': expected a string");
        project.remoteConfigUrl = url.get<std::string>();
        // rfind with position 0 can match only at the start, so it tests the prefix. The test is
        // case-sensitive, and an empty string counts as no URL.
        if (!project.remoteConfigUrl.empty() && project.remoteConfigUrl.rfind("http://", 0) != 0 &&
            project.remoteConfigUrl.rfind("https://", 0) != 0)
            return MakeError(file + ": 'remoteConfigUrl': expected an http:// or https:// URL, got '" +
                             project.remoteConfigUrl + "'");
    }
    if (root.contains("maxObjectsPerLoad")) {
        const json& most = root["maxObjectsPerLoad"];
        // The type is tested first because get() throws on a value that is no number. A number
        // written as 5.0 is a float to the parser and is refused.
        if (!most.is_number_integer() || most.get<long long>() < 1 || most.get<long long>() > 100000000)
            return MakeError(file + ": 'maxObjectsPerLoad': expected a whole number from 1 to 100000000");
        project.maxObjectsPerLoad = static_cast<std::size_t>(most.get<long long>());
    }
    if (root.contains("physics")) {
        const json& physics = root["physics"];
        if (!physics.is_object()) return MakeError(file + ": 'physics': expected an object");
        if (physics.contains("gravity")) {
            const json& g = physics["gravity"];
            // Type and length come before g[0] and g[1], since indexing a const array past its end
            // is undefined.
            if (!g.is_array() || g.size() != 2 || !IsFileNumber(g[0]) || !IsFileNumber(g[1]))
                return MakeError(file + ": 'physics.gravity': expected [x, y] of numbers from -1000000 to 1000000");
            project.gravity = {static_cast<float>(g[0].get<double>()), static_cast<float>(g[1].get<double>())};
        }
    }
    if (root.contains("referencePhone")) {
        const json& phone = root["referencePhone"];
        if (!phone.is_object()) return MakeError(file + ": 'referencePhone': expected an object");
        // A misspelt key such as "DPI" is an error here; otherwise the default would quietly stay
        // in force.
        for (auto it = phone.begin(); it != phone.end(); ++it)
            if (it.key() != "size" && it.key() != "dpi" && it.key() != "minTapTargetMm")
                return MakeError(file + ": 'referencePhone': unknown key " + Quote(it.key()));
        if (phone.contains("size")) {
            const json& size = phone["size"];
            if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number() ||
                size[0].get<double>() < 1 || size[1].get<double>() < 1 || size[0].get<double>() > 100000 ||
                size[1].get<double>() > 100000)
                return MakeError(file + ": 'referencePhone.size': expected [width, height] in pixels, 1 to 100000");
            project.referencePhoneSize = {size[0].get<float>(), size[1].get<float>()};
        }
        // Each key is paired with the field it fills, so both numbers share one check; 0 is
        // refused, and an absent key keeps its default.
        for (auto [key, out] : {std::pair{"dpi", &project.referencePhoneDpi},
                                std::pair{"minTapTargetMm", &project.referencePhoneMinTargetMm}}) {
            if (!phone.contains(key)) continue;
            const json& value = phone[key];
            if (!value.is_number() || value.get<double>() <= 0 || value.get<double>() > 100000)
                return MakeError(file + ": 'referencePhone." + key + "': expected a number above 0");
            *out = value.get<float>();
        }
    }
    return project;
}

bool Project::HasScene(const std::string& name) const {
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

// Of two equal names the first wins.
int Project::LayerOf(const std::string& name) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

unsigned Project::LayerMask(const std::vector<std::string>& names) const {
    unsigned mask = 0;
    for (const std::string& name : names) {
        int layer = LayerOf(name);
        // With layers Default, Water, UI, the names Water and UI give 2 | 4 = 6. The -1 of an
        // unknown name must not reach the shift, which would be undefined.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

// Slashes, backslashes and colons are not among the allowed characters, so a name cannot lead into
// another folder or drive. "Level 1" passes; ".hidden", "a..b" and "a/b" do not. Characters
// outside ASCII fail as well, and the limit of 200 counts bytes.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.' || c == ' ';
    });
}

}  // namespace engine
