// A window session recorded with --record and replayed headless: the same
// player position and inventory, Escape recorded and replayed too; and the
// dumps of --dump-at.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

// Starts the real executable with different options and compares the files it leaves behind. The
// first two tests run it twice: a window session is fed a script and records it, then a headless
// run takes that recording as its input, and the state dumps of both are compared. The others
// check the dumps at chosen frames and the runs that must be refused. Read gives a discarded value
// for a missing or malformed file instead of throwing, so a test can check for it.
nlohmann::json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

using apptest::ObjectAt;

nlohmann::json InventoryOf(const nlohmann::json& dump) {
    const nlohmann::json controller = ObjectAt(dump, "GameController");
    for (const auto& component : controller["components"])
        if (component["type"] == "Inventory") return component["properties"]["ItemNames"];
    // This is JSON null, which is not equal to an empty array, so a missing Inventory component
    // cannot pass for a player who carries nothing.
    return {};
}

const std::string kScript = TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_1_1_pick_key_and_wander.json";

TEST(RecordReplayTest, ARecordedWindowSessionReplaysHeadlessToTheSameState) {
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    // Shared by both runs, because their final dumps can only be compared if they play the same
    // scene for the same number of frames.
    const std::string common = " --scene Level_1_1 --frames 520 --save-dir '" + (folder.root / "save").string() + "'";
    // The scripted session goes through the real window loop (SDL's dummy
    // video driver), which records what reaches the pointer.
    apptest::RunResult window = apptest::RunApp(
        "play --input '" + kScript + "' --record '" + (folder.root / "recorded.json").string() + "' --dump-state '" +
            (folder.root / "window.json").string() + "'" + common,
        {}, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(window.status, 0) << window.output;

    nlohmann::json recorded = Read(folder.root / "recorded.json");
    ASSERT_FALSE(recorded.is_discarded());
    // Stops here on another count, so the checks below can index the events by number.
    ASSERT_EQ(recorded["events"].size(), 5u) << recorded.dump();
    EXPECT_EQ(recorded["events"][0]["type"], "tap");
    EXPECT_EQ(recorded["events"][0]["frame"], 10);
    EXPECT_TRUE(recorded["events"][0].contains("camera"));
    EXPECT_EQ(recorded["events"][2]["type"], "move");

    apptest::RunResult replay = apptest::RunApp("play --headless --input '" + (folder.root / "recorded.json").string() +
                                                "' --dump-state '" + (folder.root / "replay.json").string() + "'" + common);
    ASSERT_EQ(replay.status, 0) << replay.output;
    // Looks at the replay's own output too, since a replay could stray on its way and still end in
    // the same state.
    EXPECT_EQ(replay.output.find("has gone another way"), std::string::npos) << replay.output;

    nlohmann::json inWindow = Read(folder.root / "window.json"), replayed = Read(folder.root / "replay.json");
    // Checked against the key itself first; otherwise two runs that both failed to pick it up
    // would agree with each other and pass.
    EXPECT_EQ(InventoryOf(inWindow), nlohmann::json::array({"Key"}));
    EXPECT_EQ(InventoryOf(replayed), InventoryOf(inWindow));
    // Compared as exact values with no tolerance: the replay has to repeat the walk, not just end
    // near the same place.
    EXPECT_EQ(ObjectAt(replayed, "Player")["position"], ObjectAt(inWindow, "Player")["position"]);
}

TEST(RecordReplayTest, EscapeIsRecordedAndReplayed) {
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    const std::string common = " --scene Level_1_1 --frames 400 --save-dir '" + (folder.root / "save").string() + "'";
    apptest::RunResult window = apptest::RunApp(
        "play --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_1_1_escape_to_menu.json' --record '" +
            (folder.root / "recorded.json").string() + "' --dump-state '" + (folder.root / "window.json").string() +
            "'" + common,
        {}, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(window.status, 0) << window.output;
    nlohmann::json recorded = Read(folder.root / "recorded.json");
    // The first three events are compared whole below; the fourth is only counted.
    ASSERT_EQ(recorded["events"].size(), 4u) << recorded.dump();
    // The presses are 20 frames apart, at frames 200, 220 and 240. Whole objects are compared, so
    // an extra field in a recorded key event would fail too.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(recorded["events"][i], (nlohmann::json{{"frame", 200 + 20 * i}, {"type", "key"}, {"key", "Escape"}}));
    // Shows that the presses really led out of Level_1_1 in the window run; the replay has to
    // arrive at the same scene.
    EXPECT_EQ(Read(folder.root / "window.json")["activeScene"], "MenuScene");

    apptest::RunResult replay = apptest::RunApp("play --headless --input '" + (folder.root / "recorded.json").string() +
                                                "' --dump-state '" + (folder.root / "replay.json").string() + "'" + common);
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(Read(folder.root / "replay.json")["activeScene"], "MenuScene");
}

TEST(RecordReplayTest, DumpsAtGivenFramesGoBesideTheFinalDump) {
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    apptest::RunResult run = apptest::RunApp("play --headless --scene Level_1_1 --frames 90 --input '" + kScript +
                                             "' --dump-at 5,60 --dump-state '" + (folder.root / "state.json").string() +
                                             "' --save-dir '" + (folder.root / "save").string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // The frame number goes in before the extension, so state.json gives state.5.json and
    // state.60.json, while the final dump keeps the plain name and holds frame 90, the last one
    // played.
    EXPECT_EQ(Read(folder.root / "state.5.json")["frame"], 5);
    EXPECT_EQ(Read(folder.root / "state.60.json")["frame"], 60);
    EXPECT_EQ(Read(folder.root / "state.json")["frame"], 90);
    // The player has started walking towards the key by frame 60.
    EXPECT_NE(ObjectAt(Read(folder.root / "state.5.json"), "Player")["position"],
              ObjectAt(Read(folder.root / "state.60.json"), "Player")["position"]);
}

// A recording that could not be written at the end is refused at the start:
// nothing is played (no dump of frame 1) only to be lost.
TEST(RecordReplayTest, ARecordingThatCannotBeWrittenIsRefusedBeforePlay) {
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    // A path that goes on below a plain file cannot be created, which gives the first case its
    // "Not a directory".
    std::ofstream(folder.root / "plain") << "a file, not a folder";
    // Exists already as a folder, so it cannot be opened as the recording. The space in its name
    // also needs the quotes around the path in the command.
    std::filesystem::create_directories(folder.root / "a folder");
    struct Case {
        const char* what;
        std::filesystem::path file;
        // The text expected right after the option's name and the file's path in the message.
        const char* reason;
    } cases[] = {
        {"inside a file", folder.root / "plain" / "recorded.json", "cannot be written: Not a directory"},
        {"a folder", folder.root / "a folder", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use this name, and neither may leave a dump behind, so a file from the first
        // would make the second fail as well.
        const std::filesystem::path dump = folder.root / "state.json";
        // --dump-at 1 is the probe: if even one frame were played, state.1.json would be there.
        apptest::RunResult window = apptest::RunApp(
            "play --scene Level_1_1 --frames 30 --input '" + kScript + "' --record '" + c.file.string() +
                "' --dump-at 1 --dump-state '" + dump.string() + "' --save-dir '" + (folder.root / "save").string() + "'",
            {}, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
        // Status 1 is for a run that could not go ahead with valid options; options that are wrong
        // in themselves give 2, as in the next test.
        EXPECT_EQ(window.status, 1) << window.output;
        EXPECT_NE(window.output.find("--record: " + c.file.string() + ": " + c.reason), std::string::npos) << window.output;
        EXPECT_FALSE(std::filesystem::exists(folder.root / "state.1.json")) << "refused before the first frame";
    }
}

TEST(RecordReplayTest, BadCombinationsAreRefused) {
    // In turn: a recording without a window, --dump-at with no --dump-state to name its files
    // after, a frame 0 although frames count from 1, and a frame that is not a number. A good
    // number in the same list, such as the 5 in "5,x", does not save it.
    for (const char* arguments : {"play --headless --record r.json", "play --headless --dump-at 5", "play --dump-at 0,5 --dump-state s.json",
                                  "play --headless --dump-at 5,x --dump-state s.json"}) {
        apptest::RunResult run = apptest::RunApp(arguments);
        EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
    }
}

}  // namespace
