// `tapquest solve` on small broken levels, through the real executable: each
// level shows one kind of fault the solver must find within its default
// budget, and the bundled game must solve clean, with walkthroughs that
// replay to the exits.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

// The bundled content with the project's scenes replaced by one fixture
// level of tests/data/solver, the scene its exit leads to, and the scene
// every change of scene passes through.
std::string FixtureData(const testsupport::TempDataFolder& folder, const std::string& level) {
    // Each caller passes its own temporary folder, so whatever a test changes here stays out of
    // the source tree.
    const std::filesystem::path data = folder.root / "data";
    // The copy below is recursive but has no overwrite option, so a file already in place would
    // make it throw. Clearing the folder first avoids that, and also drops any scene edited
    // earlier: call this before changing a scene, not after.
    std::filesystem::remove_all(data);
    std::filesystem::copy(TAPQUEST_SOURCE_DIR "/data", data, std::filesystem::copy_options::recursive);
    // Emptying the folder leaves exactly three scene files at the end: the level, Next and
    // TransitionScene. They must match the list written to project.json below.
    std::filesystem::remove_all(data / "scenes");
    std::filesystem::create_directories(data / "scenes");
    for (const std::string& scene : {level, std::string("Next")})
        std::filesystem::copy_file(TAPQUEST_SOURCE_DIR "/tests/data/solver/" + scene + ".json",
                                   data / "scenes" / (scene + ".json"));
    std::filesystem::copy_file(TAPQUEST_SOURCE_DIR "/data/scenes/TransitionScene.json",
                               data / "scenes" / "TransitionScene.json");
    std::ifstream in(data / "project.json");
    nlohmann::json project = nlohmann::json::parse(in);
    // The same file is opened for writing a few lines on, so the reader is closed first.
    in.close();
    project["scenes"] = {"TransitionScene", level, "Next"};
    project["firstScene"] = level;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the executable reads it.
    std::ofstream(data / "project.json") << project.dump(2);
    return "--data '" + data.string() + "'";
}

// One fixture level with the exit status and report it must give. Status 1 goes with a report that
// holds an error, 0 with a level that solves without one, as TwoChests does.
struct SolveCase {
    const char* level;
    int status;
    std::vector<std::string> expected;  // substrings of the report, in order
};

class SolveFixtureCases : public testing::TestWithParam<SolveCase> {};

TEST_P(SolveFixtureCases, FindsTheFaultWithinTheDefaultBudget) {
    const SolveCase& c = GetParam();
    testsupport::TempDataFolder folder;
    const std::string out = (folder.root / "walkthroughs").string();
    apptest::RunResult run = apptest::RunApp("solve " + FixtureData(folder, c.level) + " --out '" + out + "'");
    EXPECT_EQ(run.status, c.status) << run.output;
    // Each search starts where the last match ended, so the substrings must appear in order and
    // may not overlap. A missing one fails the test but leaves the position alone, and the later
    // ones are still looked for.
    std::size_t at = 0;
    for (const std::string& expected : c.expected) {
        const std::size_t found = run.output.find(expected, at);
        EXPECT_NE(found, std::string::npos) << "expected, in order: " << expected << "\n" << run.output;
        if (found != std::string::npos) at = found + expected.size();
    }
    // A fault counts only if the search came to its own end; one reported alongside a spent budget
    // fails here.
    EXPECT_EQ(run.output.find("budget ran out"), std::string::npos) << run.output;
}

// The level name becomes the test name, so it must be unique in this list and made of characters
// gtest accepts. In TwoChests the texts "all " and "reachable states explored" are separate
// entries, which leaves the number of states between them free.
INSTANTIATE_TEST_SUITE_P(
    BrokenLevels, SolveFixtureCases,
    testing::Values(
        SolveCase{"KeyBehindItsDoor", 1,
                  {"KeyBehindItsDoor (start point 0): error: unsolvable: no exit can be reached"}},
        SolveCase{"CrateOutOfReach", 1,
                  {"CrateOutOfReach (start point 0): solvable in 2 actions, leaving for Next",
                   "1. drag Crate to Plate", "2. tap Exit",
                   "error: dead end after: drag Crate to FarPlate", "+ Crate RigidBody2D at 0,-2", "- Crate RigidBody2D at -3,-1.5"}},
        SolveCase{"LeverPulledTwice", 1,
                  {"LeverPulledTwice (start point 0): solvable in 2 actions", "1. tap Lever", "2. tap Gate",
                   "error: dead end after: tap Lever; tap Lever", "+ Lever SwitchTrigger off not working"}},
        SolveCase{"TwoChests", 0,
                  {"TwoChests (start point 0): solvable in 5 actions", "tap ChestA", "tap ChestB", "use Gear on Door",
                   "use Wire on Door", "5. tap Door", "all ", "reachable states explored"}}),
    [](const testing::TestParamInfo<SolveCase>& info) { return std::string(info.param.level); });

}  // namespace

namespace {

// The fixture level's scene as JSON, to change before a run.
nlohmann::json ReadScene(const testsupport::TempDataFolder& folder, const std::string& level) {
    // FixtureData must have run for this folder first, since it puts the file there. If the file
    // is absent the parse throws and the test fails.
    std::ifstream in(folder.root / "data" / "scenes" / (level + ".json"));
    return nlohmann::json::parse(in);
}
void WriteScene(const testsupport::TempDataFolder& folder, const std::string& level, const nlohmann::json& scene) {
    std::ofstream(folder.root / "data" / "scenes" / (level + ".json")) << scene.dump(1);
}

}  // namespace

// The same level without the mark exits with 1 in the cases above. With the reason set on the
// lever's component, the same two pulls are still reported, but as allowed, and the status becomes
// 0.
TEST(SolveMarks, ADeadEndMeantByTheDesignIsReportedWithItsReasonAndPasses) {
    testsupport::TempDataFolder folder;
    const std::string data = FixtureData(folder, "LeverPulledTwice");
    nlohmann::json scene = ReadScene(folder, "LeverPulledTwice");
    // Both loops take references, so the mark lands in the scene itself and not in a copy that
    // WriteScene would never see.
    for (auto& object : scene["objects"])
        if (object.value("name", std::string()) == "Lever")
            for (auto& component : object["components"])
                if (component["type"] == "InteractableWithRequiredPosition")
                    component["deadEndAllowed"] = "the lever breaks on purpose";
    WriteScene(folder, "LeverPulledTwice", scene);
    apptest::RunResult run = apptest::RunApp("solve " + data + " --out '" + (folder.root / "out").string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("allowed dead end (the lever breaks on purpose) after: tap Lever; tap Lever"),
              std::string::npos)
        << run.output;
}

// TwoChests needs 5 actions, so a depth of 2 stops short of the exit, and so do 3 states. The
// status is then 1, because no exit was found, yet the report may not claim a dead end for states
// it never looked behind.
TEST(SolveBudget, WhatTheBudgetLeftUnexploredIsSaidPlainlyAndNeverCalledADeadEnd) {
    testsupport::TempDataFolder folder;
    const std::string data = FixtureData(folder, "TwoChests");
    struct Limit {
        std::string option;
        std::string spent;
    };
    // Only one budget is cut per run, so the report has to name the one that was spent. Both runs
    // use the same unchanged data.
    for (const Limit& limit : {Limit{"--max-states 3", "the states (3) budget ran out"},
                               Limit{"--max-depth 2", "the depth (2 actions) budget ran out"}}) {
        apptest::RunResult run =
            apptest::RunApp("solve " + data + " " + limit.option + " --out '" + (folder.root / "out").string() + "'");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("error: no exit found in"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(limit.spent), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("left unexplored; what lies behind them is not proven"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("dead end"), std::string::npos) << run.output;
    }
}

namespace {

// Each level's report line "<Level> (start point 0): solvable in N actions, leaving for <Scene>"
// and the frames of its walkthrough, by level.
struct Solved {
    std::string exitScene;
    // Kept as text because it goes straight back into a command line.
    std::string frames;
};

std::map<std::string, Solved> SolvedLevels(const std::string& output) {
    std::map<std::string, Solved> solved;
    // Group 1 is the level, group 2 the scene it leaves for and group 3 the frame count. The
    // numbered action lines between the two report lines are matched but not captured. A report of
    // "Level_1_1 (start point 0): solvable in 3 actions, leaving for Level_1_2" whose walkthrough
    // ends in "--frames 900" gives Level_1_1 the pair Level_1_2 and 900. Only start point 0
    // matches, so a level has one entry.
    const std::regex line(R"((\w+) \(start point 0\): solvable in \d+ actions, leaving for (\w+)\n(?:  \d+\. .*\n)*)"
                          R"(  walkthrough: \S+ \(tapquest play --headless --scene \w+ --input \S+ --frames (\d+))");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        solved[(*it)[1]] = {(*it)[2], (*it)[3]};
    return solved;
}

}  // namespace

TEST(SolveBundledGame, EveryLevelIsFinishableFromEachStartAndItsWalkthroughReplaysToTheExit) {
    testsupport::TempDataFolder folder;
    const std::filesystem::path out = folder.root / "walkthroughs";
    // Time is the one budget a busy machine changes; the game must be proven
    // within the others, so a slow run may take longer but not end sooner.
    apptest::RunResult run = apptest::RunApp("solve --max-seconds 600 --out '" + out.string() + "'");
    // A clean exit alone is not enough: the report must also hold no error, no dead end, not even
    // an allowed one, and no spent budget.
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("dead end"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("budget ran out"), std::string::npos) << run.output;

    const std::map<std::string, Solved> solved = SolvedLevels(run.output);
    const std::vector<std::string> levels{"Level_1_1", "Level_1_2", "Level_1_3", "Level_2_1", "Level_2_2", "Level_2_3"};
    for (const std::string& level : levels) {
        auto found = solved.find(level);
        // This has to be an ASSERT, since the iterator is dereferenced below.
        ASSERT_NE(found, solved.end()) << level << " is not reported solvable\n" << run.output;
        // Each replay gets its own save folder, so what one level saves cannot change how the next
        // one starts.
        const std::filesystem::path save = folder.root / ("save-" + level);
        const std::filesystem::path dump = folder.root / (level + ".state.json");
        std::filesystem::create_directories(save);
        // The replay runs for exactly the frames the solver printed, so the state dump shows
        // whether the exit was reached within them.
        apptest::RunResult replay = apptest::RunApp("play --headless --scene " + level + " --input '" +
                                                    (out / (level + ".json")).string() + "' --frames " +
                                                    found->second.frames + " --save-dir '" + save.string() +
                                                    "' --dump-state '" + dump.string() + "'");
        EXPECT_EQ(replay.status, 0) << replay.output;
        EXPECT_EQ(replay.output.find("gone another way"), std::string::npos) << replay.output;
        std::ifstream in(dump);
        const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
        // The scene active at the end must be the one the solver named for this level, which ties
        // the report to what the game really does.
        EXPECT_EQ(state.value("activeScene", std::string()), found->second.exitScene) << level;
    }
}

// Refused arguments give status 2, apart from the 1 of a level that fails to solve. The cases
// cover a number out of range, a word in place of a number, a missing value, an option that
// belongs to play and a scene name the project lacks.
TEST(SolveArguments, BadOnesAreRefusedWithWhatIsWrongBeforeAnythingIsPlayed) {
    struct Case {
        std::string arguments;
        std::string expected;
    };
    for (const Case& c : {Case{"--max-states 0", "--max-states needs a whole number of 1 or more, got '0'"},
                          Case{"--max-seconds soon", "--max-seconds needs a number greater than 0, got 'soon'"},
                          Case{"--grid -1", "--grid needs a number greater than 0, got '-1'"},
                          Case{"--jobs", "--jobs needs a value"},
                          Case{"--frames 10", "unknown option --frames for solve"},
                          Case{"NoSuchLevel", "'NoSuchLevel' is not a scene of the project"}}) {
        apptest::RunResult run = apptest::RunApp("solve " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.arguments << "\n" << run.output;
    }
}
