// The bundled levels played by the real executable from input scripts, as a
// player would: pick the key, tap beyond the rock, tap the east door (it is
// locked), open the bar through the hat, drop the key onto the door, and go
// through.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/AppRunner.h"
#include "tests/engine/object/ObjectTestSupport.h"

namespace {

using apptest::ObjectAt;

class LevelRunTest : public ::testing::Test {
protected:
    nlohmann::json Run(long long frames) {
        std::filesystem::path dump = folder.root / ("dump-" + std::to_string(frames) + ".json");
        folder.SkipFirstTimeOpening();
        apptest::RunResult run = apptest::RunApp(
            "play --headless --scene Level_1_1 --frames " + std::to_string(frames) + " --save-dir '" +
            (folder.root / "save").string() + "' --input '" TAPQUEST_SOURCE_DIR
            "/tests/data/scripts/Level_1_1_walk_and_exit.json' --dump-state '" + dump.string() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        output = run.output;
        std::ifstream in(dump);
        return nlohmann::json::parse(in, nullptr, false);
    }
    objecttest::TempDataFolder folder;
    std::string output;
};

TEST_F(LevelRunTest, TheTappedPointIsReachedAroundTheRock) {
    nlohmann::json dump = Run(599);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["activeScene"], "Level_1_1");
    nlohmann::json player = ObjectAt(dump, "Player");
    ASSERT_FALSE(player.is_null());
    EXPECT_NE(output.find("Key: picked"), std::string::npos) << output;
    // The tap at (6, 0) goes through the camera to a screen pixel and back.
    EXPECT_NEAR(player["position"][0].get<double>(), 6.0, 1e-4);
    EXPECT_NEAR(player["position"][1].get<double>(), 0.0, 1e-4);
}

TEST_F(LevelRunTest, TheEastDoorNeedsTheKeyAndThenLeadsToTheNextLevelAtItsStartPointAndSaves) {
    nlohmann::json dump = Run(1400);
    ASSERT_FALSE(dump.is_discarded());
    const std::size_t locked = output.find("info: EastDoor: locked, it needs the key");
    const std::size_t opened = output.find("info: EastDoor: opened");
    ASSERT_NE(locked, std::string::npos) << output;
    ASSERT_NE(opened, std::string::npos) << output;
    EXPECT_LT(locked, opened) << "a tap without the key is refused, the dropped key opens it";
    EXPECT_EQ(dump["activeScene"], "Level_1_2");
    EXPECT_NE(output.find("Level_1_2: came in through the west door"), std::string::npos) << output;
    nlohmann::json player = ObjectAt(dump, "Player");
    EXPECT_NEAR(player["position"][0].get<double>(), -9.5, 1e-4);
    EXPECT_NEAR(player["position"][1].get<double>(), 0.5, 1e-4);

    apptest::RunResult inspect = apptest::RunApp("save inspect --save-dir '" + (folder.root / "save").string() + "'");
    ASSERT_EQ(inspect.status, 0) << inspect.output;
    nlohmann::json save = nlohmann::json::parse(inspect.output);
    EXPECT_EQ(save["sceneName"], "Level_1_2");
    EXPECT_EQ(save["startPointIndex"], 0);
    EXPECT_EQ(save["items"], nlohmann::json::array()) << "the key stayed in the door";
    EXPECT_EQ(save["eventsSave"], nlohmann::json::array({"Level_1_1_KeyPicked", "Level_1_1_EastDoorOpened"}));
}

TEST_F(LevelRunTest, WithoutTheKeyTheEastDoorStaysShut) {
    // The same walk and taps, but the key is never picked: the drop finds an empty bar.
    std::filesystem::path script = folder.root / "no-key.json";
    std::ifstream in(TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_1_1_walk_and_exit.json");
    nlohmann::json events = nlohmann::json::parse(in);
    events["events"].erase(events["events"].begin());
    std::ofstream(script) << events.dump();
    folder.SkipFirstTimeOpening();
    apptest::RunResult run = apptest::RunApp("play --headless --scene Level_1_1 --frames 1400 --save-dir '" +
                                             (folder.root / "save").string() + "' --input '" + script.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("EastDoor: locked, it needs the key"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("EastDoor: opened"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Level_1_2"), std::string::npos) << "still in the first level";
}

}  // namespace
