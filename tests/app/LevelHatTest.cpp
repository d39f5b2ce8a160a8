// Every level has the hat in the screen's bottom-left corner, beside the
// bar, where a tap opens the inventory bar again after it was hidden (the
// bar is needed in every chapter, not only where the first item is found).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

class LevelHatTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelHatTest, ATapOnTheCornerOpensTheHat) {
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    {
        // Screen points with y up: the hat's place in the bottom-left corner.
        std::ofstream script(folder.root / "hat.json");
        script << R"({"events": [{"frame": 200, "type": "tap", "screen": [62, 50]}]})";
    }
    const apptest::RunResult run = apptest::RunApp("play --headless --scene " + GetParam() +
                                                   " --frames 240 --save-dir '" + (folder.root / "save").string() +
                                                   "' --input '" + (folder.root / "hat.json").string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("frame 200 info: Hat: opened"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelHatTest,
                         ::testing::Values("Level_1_1", "Level_1_2", "Level_1_3", "Level_2_1", "Level_2_2", "Level_2_3"));

}  // namespace
