#pragma once
// A temporary folder with data/ (the content folder, written by the test)
// and save/ (the persistent folder); removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"

namespace testsupport {

class TempDataFolder {
public:
    TempDataFolder() {
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("tapquest-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "save");
    }
    ~TempDataFolder() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path path = root / "data" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    engine::EngineConfig Config() const { return {root / "data", root / "save"}; }
    std::filesystem::path SaveFile() const { return root / "save" / "playerSave.dat"; }
    // Stores the device preference that the opening played once per
    // installation has been seen, for runs of the bundled levels that are
    // about something else. Before the engine reads its preferences.
    void SkipFirstTimeOpening() const { std::ofstream(root / "save" / "preferences.json") << R"({"FirstTimePlay": 0})"; }

    std::filesystem::path root;
};

}  // namespace testsupport
