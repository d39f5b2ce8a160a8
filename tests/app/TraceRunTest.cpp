// --trace through the executable: the whole game from the menu to the
// ending with every channel on prints the same log twice, and without its
// traced lines that log is the plain run's, so tracing changes nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

// The trace text is appended as it stands, so it is either empty or starts with a space. Each run
// name gives a separate save folder, so no run continues from another's save.
apptest::RunResult PlayTheGame(const testsupport::TempDataFolder& folder, const std::string& run,
                               const std::string& trace) {
    return apptest::RunApp("play --headless --frames 11900 --save-dir '" + (folder.root / run).string() +
                           "' --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/Game_menu_to_ending.json'" + trace);
}

// The lines without the traced ones.
std::string Untraced(const std::string& log) {
    // Every kept line gets its newline back, so the result equals the plain log only if that log
    // ends with a newline too.
    std::istringstream lines(log);
    std::string line, kept;
    while (std::getline(lines, line)) {
        // The marker includes " info: " and the brackets, so a line that merely mentions a bus or
        // a sound is kept. The commands channel has no marker here because the runs compared do
        // not turn it on.
        const bool traced = line.find(" info: [bus] ") != std::string::npos ||
                            line.find(" info: [sounds] ") != std::string::npos ||
                            line.find(" info: [events] ") != std::string::npos;
        if (!traced) kept += line + "\n";
    }
    return kept;
}

TEST(TraceRunTest, TheWholeGameTracedRepeatsByteForByteAndOnlyAddsLines) {
    testsupport::TempDataFolder folder;
    const apptest::RunResult plain = PlayTheGame(folder, "plain", "");
    const apptest::RunResult traced = PlayTheGame(folder, "traced", " --trace bus,sounds,events");
    const apptest::RunResult again = PlayTheGame(folder, "again", " --trace bus,sounds,events");
    ASSERT_EQ(plain.status, 0) << plain.output;
    ASSERT_EQ(traced.status, 0) << traced.output;
    // The two traced runs differ only in their save folder, so equal logs show that the run
    // repeats itself.
    EXPECT_EQ(traced.output, again.output);
    EXPECT_EQ(Untraced(traced.output), plain.output);
    // These are searched from the start each time, so their order is not checked, but spacing is:
    // InventoryAdded stands three spaces after [bus], ItemPicked one.
    for (const char* expected :
         {"info: [bus] NavigationClicked (", "info: [bus] ItemPicked item 'Key' from 'Key' at frame ",
          "info: [bus]   InventoryAdded item 'Key' from 'Key' at frame ", "info: [bus] InventoryRemoved item 'Key'",
          "info: [sounds] start 'music_menu' looping from ", "info: [sounds] stop 'music_menu' looping from ",
          "info: [sounds] start 'pick' at a point at frame ",
          "info: [events] Menu/NewGame Button.onClick fired at frame 30: Menu MenuUI.NewGame()"})
        EXPECT_NE(traced.output.find(expected), std::string::npos) << expected;
}

TEST(TraceRunTest, ChannelsAreAListAndAnUnknownOneIsRefused) {
    testsupport::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Tiny"]})");
    folder.Write("scenes/Tiny.json", R"({"objects": [{"name": "Root"}]})");
    const std::string base = "play --headless --frames 2 --data '" + (folder.root / "data").string() + "' --save-dir '" +
                             (folder.root / "save").string() + "' --trace ";
    // One channel, several, or all four in another order are accepted.
    for (const char* good : {"commands", "bus,sounds", "events,commands,bus,sounds"})
        EXPECT_EQ(apptest::RunApp(base + good).status, 0) << good;
    // An empty entry after a comma, one unknown name beside a good one, and a wrong capital each
    // refuse the whole list.
    for (const char* bad : {"bus,", "bus,noise", "Sounds"}) {
        const apptest::RunResult run = apptest::RunApp(base + "'" + bad + "'");
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.output.find("--trace takes commands, bus, sounds and events"), std::string::npos) << run.output;
    }
}

}  // namespace
