// Noticing edits to content files by their sizes and modification times.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/content/ContentWatch.h"
#include "tests/support/TempDataFolder.h"

namespace {

using Files = std::vector<std::string>;

// Edits a temporary data folder step by step and checks which paths the watch names after each
// edit. The watch remembers what it saw at its last look, so Changes reports the differences since
// then and each call moves that point on. Only the listed folders and file endings count.
TEST(ContentWatchTest, ReportsEachEditOnceAndIgnoresOtherFiles) {
    testsupport::TempDataFolder folder;
    const std::filesystem::path data = folder.root / "data";
    folder.Write("scenes/Level.json", R"({"objects": []})");
    folder.Write("sprites/deep/tree.svg", "<svg/>");
    folder.Write("audio/bell.json", "{}");
    engine::ContentWatch watch(data, {"scenes", "sprites", "templates"}, {".json", ".svg"});
    EXPECT_EQ(watch.Changes(), Files{}) << "the first look is made when the watch is made";

    struct Step {
        const char* what;
        std::function<void()> edit;
        Files expected;
    };
    const std::vector<Step> steps = {
        {"a longer text", [&] { folder.Write("scenes/Level.json", R"({"objects": [{"name": "A"}]})"); },
         {"scenes/Level.json"}},
        {"the same size, a later time",
         [&] {
             // As long as the text before it, so only the time can give it away; moving that by
             // two seconds keeps a coarse file clock from hiding the edit.
             folder.Write("scenes/Level.json", R"({"objects": [{"name": "B"}]})");
             const auto path = data / "scenes/Level.json";
             std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
         },
         {"scenes/Level.json"}},
        {"a new file in a subfolder and a new folder",
         [&] {
             folder.Write("sprites/deep/bush.svg", "<svg/>");
             folder.Write("templates/Door.json", "{}");
         },
         {"sprites/deep/bush.svg", "templates/Door.json"}},
        {"a removed file", [&] { std::filesystem::remove(data / "sprites/deep/tree.svg"); }, {"sprites/deep/tree.svg"}},
        {"an editor's swap file, a folder not watched",
         [&] {
             // Neither .swp nor .json~ is a watched ending, and audio is not a watched folder.
             folder.Write("scenes/.Level.json.swp", "x");
             folder.Write("scenes/Level.json~", "x");
             folder.Write("audio/bell.json", "{ }");
         },
         {}},
        {"nothing", [] {}, {}},
    };
    // The steps must run in this order, since each edits the files the earlier ones left.
    for (const Step& step : steps) {
        step.edit();
        EXPECT_EQ(watch.Changes(), step.expected) << step.what;
    }
}

}  // namespace
