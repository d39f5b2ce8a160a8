/*
 * Picks the persistent and content folders from options, environment variables and the
 * executable's place, taking the first source that applies. The persistent folder is neither
 * created nor checked here.
 */
#include "engine/base/Paths.h"

#include <cstdlib>

namespace engine {

std::filesystem::path Paths::PersistentFolder(const std::string& saveDirOption) {
    if (!saveDirOption.empty()) return saveDirOption;
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("TAPQUEST_SAVE_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tapquest";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tapquest";
    return std::filesystem::path(".tapquest");
}

std::filesystem::path Paths::DataFolder(const std::string& dataOption, const std::filesystem::path& executable) {
    if (!dataOption.empty()) return dataOption;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(executable, ec).parent_path();
    // Starts in the executable's own folder: for /a/b/c/d/game it tries /a/b/c/d, /a/b/c, /a/b and
    // /a.
    for (int up = 0; up < 4 && !folder.empty(); ++up) {
        if (std::filesystem::exists(folder / "data" / "project.json", ec)) return folder / "data";
        folder = folder.parent_path();
    }
#ifdef TAPQUEST_SOURCE_DIR
    return std::filesystem::path(TAPQUEST_SOURCE_DIR) / "data";
#else
    return "data";
#endif
}

}  // namespace engine
