#pragma once
// Notices edits to content files by looking at their sizes and modification
// times and comparing them with the previous look. It asks the file system
// for nothing but a listing (the browser has no change notifications), and a
// look at a few hundred files is cheap enough for several times a second.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class ContentWatch {
public:
    // Watches the files under these folders of `dataFolder` (subfolders too)
    // whose names end in one of `extensions` (".json"), so the swap and
    // backup files of text editors go unnoticed. The first look is made now.
    ContentWatch(std::filesystem::path dataFolder, std::vector<std::string> folders,
                 std::vector<std::string> extensions);

    // The files added, changed or removed since the previous look, relative
    // to the data folder with '/' between folders ("scenes/Level_1_1.json"),
    // in sorted order. A folder that is missing has no files.
    std::vector<std::string> Changes();

private:
    struct Seen {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        bool operator==(const Seen&) const = default;
    };
    std::map<std::string, Seen> Look() const;

    std::filesystem::path dataFolder;
    std::vector<std::string> folders;
    std::vector<std::string> extensions;
    std::map<std::string, Seen> seen;
};

}  // namespace engine
