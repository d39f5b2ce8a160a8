// Long walks across a level's navigation tiles end where they are meant to,
// through the real executable: a walk that strays into a polygon next to
// its planned route (here, on the border of two tiles) plans again instead
// of stepping back and forth across the border for ever.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

struct LongWalk {
    std::string scene;
    double tapX, tapY;
    double endX, endY;  // the nearest point the hero can reach
};

class LongWalkRunTest : public ::testing::TestWithParam<LongWalk> {};

TEST_P(LongWalkRunTest, TheWalkEndsAtTheNearestReachablePoint) {
    const LongWalk& walk = GetParam();
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    {
        std::ofstream script(folder.root / "walk.json");
        script << R"({"events": [{"frame": 100, "type": "tap", "world": [)" << walk.tapX << ", " << walk.tapY << "]}]}";
    }
    const std::filesystem::path dump = folder.root / "dump.json";
    const apptest::RunResult run = apptest::RunApp("play --headless --scene " + walk.scene + " --frames 700 --save-dir '" +
                                                   (folder.root / "save").string() + "' --input '" +
                                                   (folder.root / "walk.json").string() + "' --dump-state '" +
                                                   dump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(dump);
    const nlohmann::json player = apptest::ObjectAt(nlohmann::json::parse(in, nullptr, false), "Player");
    ASSERT_FALSE(player.is_null());
    EXPECT_NEAR(player["position"][0].get<double>(), walk.endX, 0.05);
    EXPECT_NEAR(player["position"][1].get<double>(), walk.endY, 0.05);
    for (const auto& component : player["components"]) {
        if (component["type"] == "NavAgent") {
            EXPECT_FALSE(component["properties"]["HasPath"].get<bool>()) << "still walking";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LongWalkRunTest,
                         ::testing::Values(LongWalk{"Level_2_3", 5.229, 0.549, 4.2, 0.549},
                                           LongWalk{"Level_2_2", 3, -1, 1.2, 0}),
                         [](const auto& info) { return info.param.scene; });

}  // namespace
