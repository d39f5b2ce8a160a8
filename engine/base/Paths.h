#pragma once
// Where the content and the player's files are. The content folder holds
// project.json; the persistent folder holds saves and preferences.
#include <filesystem>
#include <string>

namespace engine {

struct Paths {
    // --save-dir, else $TAPQUEST_SAVE_DIR, else $XDG_DATA_HOME/tapquest, else ~/.local/share/tapquest.
    static std::filesystem::path PersistentFolder(const std::string& saveDirOption = {});
    // --data, else data/ next to the executable or up to three folders above
    // it, else the source tree's data/.
    static std::filesystem::path DataFolder(const std::string& dataOption, const std::filesystem::path& executable);
};

}  // namespace engine
