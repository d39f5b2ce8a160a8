// The command line and the headless runner, through the real executable.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/app/AppRunner.h"
#include "tests/engine/object/ObjectTestSupport.h"

namespace {

// Runs the real executable on throwaway projects and judges it by exit status, captured output and
// the dump files it leaves. Each test makes its own temporary folder, writes a small project into
// it and passes the paths to apptest::RunApp as one command line. Some tests compare two runs as
// whole text, while others search for exact message fragments, so rewording a message in the
// program breaks them here.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    // A file that cannot be opened adds nothing, so the result is an empty string, and parsing
    // that as JSON throws and fails the test.
    text << in.rdbuf();
    return text.str();
}

TEST(HeadlessRunnerTest, TheSameRunTwiceGivesTheSameOutput) {
    objecttest::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Tiny"]})");
    folder.Write("scenes/Tiny.json", R"({"objects": [
        {"name": "Root", "position": [1, 2, 0], "children": [{"name": "Leaf", "rotation": 30, "scale": 2}]}]})");
    std::string base = "play --headless --frames 30 --data '" + (folder.root / "data").string() + "' --save-dir '" +
                       (folder.root / "save").string() + "' --dump-state ";
    // The two runs differ only in the dump's file name, so the program must not print that name,
    // or the outputs compared below would differ.
    apptest::RunResult first = apptest::RunApp(base + "'" + (folder.root / "one.json").string() + "'");
    apptest::RunResult second = apptest::RunApp(base + "'" + (folder.root / "two.json").string() + "'");
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(first.output, second.output);
    std::string dump = ReadAll(folder.root / "one.json");
    EXPECT_EQ(dump, ReadAll(folder.root / "two.json"));
    nlohmann::json state = nlohmann::json::parse(dump);
    EXPECT_EQ(state["frame"], 30);
    EXPECT_EQ(state["activeScene"], "Tiny");
    // Objects are listed flat with a parent before its child: index 0 is Root and index 1 is
    // Root/Leaf. The single number 2 given as the scale comes back as one value for each of three
    // axes.
    EXPECT_EQ(state["scenes"][0]["objects"][1]["path"], "Root/Leaf");
    EXPECT_EQ(state["scenes"][0]["objects"][1]["scale"], nlohmann::json::array({2.0, 2.0, 2.0}));
}

TEST(HeadlessRunnerTest, FrameStatsFollowTheRunAndLeaveItsOutputAlone) {
    objecttest::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Tiny"]})");
    folder.Write("scenes/Tiny.json", R"({"objects": [{"name": "Root"}]})");
    const std::string base = "play --headless --frames 20 --data '" + (folder.root / "data").string() + "' --save-dir '" +
                             (folder.root / "save").string() + "'";
    apptest::RunResult plain = apptest::RunApp(base);
    apptest::RunResult timed = apptest::RunApp(base + " --frame-stats");
    ASSERT_EQ(timed.status, 0) << timed.output;
    // The searched text includes the count, so the report must agree with --frames 20. The offset
    // then splits the output: what lies before it has to equal the plain run exactly.
    const std::size_t report = timed.output.find("frame stats: 20 frames, median ");
    ASSERT_NE(report, std::string::npos) << timed.output;
    EXPECT_EQ(timed.output.substr(0, report), plain.output) << "the run's own lines come first, unchanged";
    EXPECT_NE(timed.output.find("99th percentile ", report), std::string::npos);
    EXPECT_NE(timed.output.find(", scene 'Tiny')\n", report), std::string::npos) << timed.output;
}

TEST(HeadlessRunnerTest, DumpsAfterFramesAreNamedAsTheHelpSaysAndLeaveNothingElseBeside) {
    EXPECT_NE(apptest::RunApp("--help").output.find("--dump-state game.json: game.120.json"), std::string::npos);
    objecttest::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Tiny"]})");
    folder.Write("scenes/Tiny.json", R"({"objects": [{"name": "Root"}]})");
    // The dumps get a folder of their own, because the listing below must hold nothing but what
    // the dump code wrote; data and save files would spoil it.
    const std::filesystem::path dumps = folder.root / "dumps";
    std::filesystem::create_directories(dumps);
    // Running on to frame 130 separates the dump asked for at 120 from the one written at the end,
    // so both names are seen.
    apptest::RunResult run = apptest::RunApp("play --headless --frames 130 --data '" + (folder.root / "data").string() +
                                             "' --save-dir '" + (folder.root / "save").string() + "' --dump-state '" +
                                             (dumps / "game.json").string() + "' --dump-at 120");
    ASSERT_EQ(run.status, 0) << run.output;
    std::set<std::string> written;
    // A directory is listed in no fixed order; the set makes the comparison independent of it, and
    // one extra file still fails it.
    for (const auto& entry : std::filesystem::directory_iterator(dumps)) written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"game.json", "game.120.json"})) << "a dump takes no save lock";
    EXPECT_EQ(nlohmann::json::parse(ReadAll(dumps / "game.120.json"))["frame"], 120);
}

TEST(HeadlessRunnerTest, AMissingSceneIsAClearErrorNotACrash) {
    objecttest::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Tiny"]})");
    // Tiny is the one listed scene, so Nowhere has to be refused by the project's list.
    apptest::RunResult run = apptest::RunApp("play --headless --frames 1 --scene Nowhere --data '" +
                                             (folder.root / "data").string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Scene 'Nowhere': not in the project's scene list"), std::string::npos) << run.output;
}

// --clock takes exactly YYYY-MM-DDTHH:MM:SSZ of a real date and time.
TEST(HeadlessRunnerTest, OnlyAWellFormedUtcTimeIsAClock) {
    objecttest::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Tiny"]})");
    folder.Write("scenes/Tiny.json", R"({"objects": []})");
    const std::string base = "play --headless --frames 1 --data '" + (folder.root / "data").string() + "' --save-dir '" +
                             (folder.root / "save").string() + "' --clock ";
    // The accepted time comes first: it shows that the rest of the command line works, so the
    // refusals below are due to the clock alone.
    EXPECT_EQ(apptest::RunApp(base + "2026-01-01T12:00:00Z").status, 0);
    // The first four rows keep the length of a valid time but put a sign or a space where a digit
    // belongs, which common number parsers would accept. The last three have the right shape but
    // name no real moment: year 0, 30 February and hour 24. The single quotes are for the shell,
    // and keep the leading space inside the argument.
    const struct {
        const char* clock;
        const char* message;
    } refused[] = {
        {"'2026-01-01T12:-1:00Z'", "--clock: expected a UTC time like 2026-01-01T12:00:00Z, got '2026-01-01T12:-1:00Z'"},
        {"'-026-01-01T12:00:00Z'", "--clock: expected a UTC time like 2026-01-01T12:00:00Z, got '-026-01-01T12:00:00Z'"},
        {"'+026-01-01T12:00:00Z'", "--clock: expected a UTC time like 2026-01-01T12:00:00Z, got '+026-01-01T12:00:00Z'"},
        {"' 026-01-01T12:00:00Z'", "--clock: expected a UTC time like 2026-01-01T12:00:00Z, got ' 026-01-01T12:00:00Z'"},
        {"'2026-01-01T12:00:00+01:00'", "--clock: expected a UTC time like 2026-01-01T12:00:00Z, got"},
        {"'0000-01-01T00:00:00Z'", "--clock: '0000-01-01T00:00:00Z' is not a valid date and time"},
        {"'2026-02-30T00:00:00Z'", "--clock: '2026-02-30T00:00:00Z' is not a valid date and time"},
        {"'2026-01-01T24:00:00Z'", "--clock: '2026-01-01T24:00:00Z' is not a valid date and time"},
    };
    for (const auto& c : refused) {
        apptest::RunResult run = apptest::RunApp(base + c.clock);
        EXPECT_EQ(run.status, 1) << c.clock;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace
