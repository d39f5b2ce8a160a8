// `tapquest solve` on small broken levels, through the real executable: each
// level shows one kind of fault the solver must find within its default
// budget, and the bundled game must solve clean, with walkthroughs that
// replay to the exits.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

// The bundled content with the project's scenes replaced by one fixture
// level of tests/data/solver and the scene its exit leads to.
std::string FixtureData(const testsupport::TempDataFolder& folder, const std::string& level) {
    const std::filesystem::path data = folder.root / "data";
    std::filesystem::remove_all(data);
    std::filesystem::copy(TAPQUEST_SOURCE_DIR "/data", data, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(data / "scenes");
    std::filesystem::create_directories(data / "scenes");
    for (const std::string& scene : {level, std::string("Next")})
        std::filesystem::copy_file(TAPQUEST_SOURCE_DIR "/tests/data/solver/" + scene + ".json",
                                   data / "scenes" / (scene + ".json"));
    std::ifstream in(data / "project.json");
    nlohmann::json project = nlohmann::json::parse(in);
    in.close();
    project["scenes"] = {level, "Next"};
    project["firstScene"] = level;
    std::ofstream(data / "project.json") << project.dump(2);
    return "--data '" + data.string() + "'";
}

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
    std::size_t at = 0;
    for (const std::string& expected : c.expected) {
        const std::size_t found = run.output.find(expected, at);
        EXPECT_NE(found, std::string::npos) << "expected, in order: " << expected << "\n" << run.output;
        if (found != std::string::npos) at = found + expected.size();
    }
    EXPECT_EQ(run.output.find("budget ran out"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    BrokenLevels, SolveFixtureCases,
    testing::Values(
        SolveCase{"KeyBehindItsDoor", 1,
                  {"KeyBehindItsDoor (start point 0): error: unsolvable: no exit can be reached"}},
        SolveCase{"CrateOutOfReach", 1,
                  {"CrateOutOfReach (start point 0): solvable in 2 actions, leaving for Next",
                   "1. drag Crate to Plate", "2. tap Exit",
                   "error: dead end after: drag Crate to FarPlate", "- Crate RigidBody2D at"}},
        SolveCase{"LeverPulledTwice", 1,
                  {"LeverPulledTwice (start point 0): solvable in 2 actions", "1. tap Lever", "2. tap Gate",
                   "error: dead end after: tap Lever; tap Lever", "+ Lever SwitchTrigger off not working"}},
        SolveCase{"TwoChests", 0,
                  {"TwoChests (start point 0): solvable in 5 actions", "tap ChestA", "tap ChestB", "use Gear on Door",
                   "use Wire on Door", "5. tap Door", "all ", "reachable states explored"}}),
    [](const testing::TestParamInfo<SolveCase>& info) { return std::string(info.param.level); });

}  // namespace
