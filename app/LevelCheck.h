#pragma once
// `tapquest check`: loads each scene the way a level starts, without running
// a frame of its story, and reports what a designer would otherwise learn
// only by playing: what the loader refuses, exits and settings naming scenes
// the project does not list, levels without start points, templates that do
// not build, places the player cannot walk to from a start point, tap
// targets smaller than a finger on the reference phone and tap targets
// hidden behind others or behind the walkable ground. One line per
// finding; docs/level-design.md lists them with what to do about each.
#include <filesystem>
#include <string>
#include <vector>

struct CheckOptions {
    std::string dataFolder;           // empty: the default content folder
    std::vector<std::string> scenes;  // empty: every scene of the project
};

enum class FindingLevel { Warning, Error };

struct CheckFinding {
    FindingLevel level = FindingLevel::Error;
    std::string file;    // relative to the content folder, e.g. scenes/Level_1_1.json
    std::string object;  // path of the scene object, or empty
    std::string field;   // component and field, e.g. SceneLoadTrigger.sceneName, or empty
    std::string message;

    // "scenes/Level_1_1.json: object 'Door', field 'SceneLoadTrigger.sceneName': error: ..."
    std::string Line() const;
};

// Every finding for the given scenes, in scene order, then object order.
std::vector<CheckFinding> CheckLevels(const CheckOptions& options, const std::filesystem::path& executable);

// Prints the findings and a summary; 1 when any is an error, else 0.
int RunCheck(const CheckOptions& options, const std::filesystem::path& executable);
