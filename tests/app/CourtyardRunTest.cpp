// The well yard (Level_1_2) and the ending's credits played through the
// real executable: the hero pushes the boulder, which knocks the pebble
// aside and is fixed in its socket, the hero's shadow follows his walk at its own depth, the lamp's
// oil is remembered by the save and lights the lamp on the next visit, the
// well blocks the way as a polygon, and the credits scroll under a drag
// while a tap still ends the story.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

using apptest::ObjectAt;

nlohmann::json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

nlohmann::json ComponentOf(const nlohmann::json& object, const std::string& type) {
    for (const auto& component : object["components"])
        if (component["type"] == type) return component;
    return {};
}

double X(const nlohmann::json& object) { return object["position"][0].get<double>(); }
double Y(const nlohmann::json& object) { return object["position"][1].get<double>(); }
double Z(const nlohmann::json& object) { return object["position"][2].get<double>(); }

class CourtyardRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new testsupport::TempDataFolder();
        run = new apptest::RunResult(apptest::RunApp(
            "play --headless --scene Level_1_2 --frames 1300 --save-dir '" + (folder->root / "save").string() +
            "' --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_1_2_through_the_gate.json' --dump-at 60,300,700"
            " --dump-state '" + (folder->root / "dump.json").string() + "'"));
    }
    static void TearDownTestSuite() {
        delete run;
        delete folder;
        run = nullptr;
        folder = nullptr;
    }
    static nlohmann::json Dump(int frame) { return Read(folder->root / ("dump." + std::to_string(frame) + ".json")); }

    static inline testsupport::TempDataFolder* folder = nullptr;
    static inline apptest::RunResult* run = nullptr;
};

TEST_F(CourtyardRunTest, TheBoulderKnocksThePebbleAsideAndIsFixedInItsSocket) {
    ASSERT_EQ(run->status, 0) << run->output;
    const std::size_t knock = run->output.find("info: Level_1_2: the boulder knocks a pebble aside");
    const std::size_t settle = run->output.find("info: Level_1_2: the boulder settles into its socket");
    ASSERT_NE(knock, std::string::npos) << run->output;
    ASSERT_NE(settle, std::string::npos) << run->output;
    EXPECT_LT(knock, settle);

    EXPECT_LT(run->output.find("info: Level_1_2: the boulder is pushed"), knock) << "nothing moves before the push";
    const nlohmann::json before = Dump(60);
    const nlohmann::json after = Dump(700);
    EXPECT_NEAR(X(ObjectAt(Dump(300), "Boulder")), 4.0, 1e-4) << "it waits for the hero";
    const nlohmann::json boulder = ObjectAt(after, "Boulder");
    EXPECT_NEAR(X(boulder), 6.0, 1e-4);
    EXPECT_NEAR(Y(boulder), 1.0, 1e-4);
    EXPECT_FALSE(ComponentOf(boulder, "CircleCollider2D")["enabled"].get<bool>());
    EXPECT_FALSE(ComponentOf(boulder, "RigidBody2D")["fields"]["simulated"].get<bool>());

    const nlohmann::json pebbleBefore = ObjectAt(before, "Pebble");
    const nlohmann::json pebbleAfter = ObjectAt(after, "Pebble");
    EXPECT_GT(std::hypot(X(pebbleAfter) - X(pebbleBefore), Y(pebbleAfter) - Y(pebbleBefore)), 0.3);
}

TEST_F(CourtyardRunTest, TheShadowFollowsTheWalkAtItsOwnDepth) {
    for (int frame : {60, 300}) {
        SCOPED_TRACE(frame);
        const nlohmann::json dump = Dump(frame);
        const nlohmann::json player = ObjectAt(dump, "Player");
        const nlohmann::json shadow = ObjectAt(dump, "PlayerShadow");
        ASSERT_FALSE(shadow.is_null());
        EXPECT_DOUBLE_EQ(X(shadow), X(player));
        EXPECT_DOUBLE_EQ(Y(shadow), Y(player));
        // Behind everything that stands in the yard (depth grows away from
        // the camera), the socket too.
        EXPECT_DOUBLE_EQ(Z(shadow), 40.0);
        EXPECT_GT(Z(shadow), Z(player));
        EXPECT_DOUBLE_EQ(Z(ObjectAt(dump, "BoulderSocket")), 40.0);
    }
    // The walk has begun by frame 300: the shadow went along.
    EXPECT_GT(X(ObjectAt(Dump(300), "PlayerShadow")), X(ObjectAt(Dump(60), "PlayerShadow")) + 1.0);
}

TEST_F(CourtyardRunTest, TheLampOilIsSavedAndLightsTheLampOnTheNextVisit) {
    ASSERT_EQ(run->status, 0) << run->output;
    const apptest::RunResult saved = apptest::RunApp("save inspect '" + (folder->root / "save" / "playerSave.dat").string() + "'");
    ASSERT_EQ(saved.status, 0) << saved.output;
    EXPECT_NE(saved.output.find("\"Level_1_2_LampLit\""), std::string::npos) << saved.output;
    EXPECT_EQ(run->output.find("the lamp still burns"), std::string::npos) << "not on the first visit";

    // Continue into the yard with that save: the gate was opened, so the
    // moment plays again on arrival, and the lamp burns from the first
    // frame, before the moment gets to it.
    nlohmann::json record = nlohmann::json::parse(saved.output);
    record["sceneName"] = "Level_1_2";
    const std::string saveDir = " --save-dir '" + (folder->root / "save").string() + "'";
    const apptest::RunResult written = apptest::RunApp("save write" + saveDir, record.dump());
    ASSERT_EQ(written.status, 0) << written.output;
    const apptest::RunResult again = apptest::RunApp(
        "play --headless --frames 300" + saveDir + " --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/Menu_continue.json'");
    ASSERT_EQ(again.status, 0) << again.output;
    const std::size_t entered = again.output.find("info: Level_1_2: came in through the west door");
    const std::size_t burns = again.output.find("info: Level_1_2: the lamp still burns");
    ASSERT_NE(burns, std::string::npos) << again.output;
    EXPECT_LT(burns, again.output.find("info: Level_1_2: the boulder settles")) << again.output;
    EXPECT_NE(entered, std::string::npos) << again.output;
}

TEST(CourtyardWellTest, ATapOnTheWellLeavesTheHeroOutsideIts8Corners) {
    testsupport::TempDataFolder folder;
    {
        std::ofstream script(folder.root / "well.json");
        script << R"({"events": [{"frame": 60, "type": "tap", "world": [-4, -2]}]})";
    }
    const std::filesystem::path dump = folder.root / "dump.json";
    const apptest::RunResult run = apptest::RunApp("play --headless --scene Level_1_2 --frames 800 --save-dir '" +
                                                   (folder.root / "save").string() + "' --input '" +
                                                   (folder.root / "well.json").string() + "' --dump-state '" +
                                                   dump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json player = ObjectAt(Read(dump), "Player");
    // Walked towards the well, stopped at its rim: the octagon's inner
    // radius is 0.8 * cos(22.5°).
    const double distance = std::hypot(X(player) + 4.0, Y(player) + 2.0);
    EXPECT_GT(distance, 0.73);
    EXPECT_LT(distance, 2.0);
}

TEST(EndingCreditsTest, ADragScrollsTheCreditsAndATapStillEndsTheStory) {
    testsupport::TempDataFolder folder;
    {
        // Screen points with y up; the credits sit in the lower part of the last card.
        std::ofstream script(folder.root / "credits.json");
        script << R"({"events": [
          {"frame": 150, "type": "tap", "screen": [640, 360]},
          {"frame": 350, "type": "tap", "screen": [640, 360]},
          {"frame": 600, "type": "press", "screen": [640, 160]},
          {"frame": 602, "type": "move", "screen": [640, 200]},
          {"frame": 604, "type": "move", "screen": [640, 240]},
          {"frame": 606, "type": "release", "screen": [640, 240]},
          {"frame": 700, "type": "tap", "screen": [640, 360]}
        ]})";
    }
    const std::filesystem::path dump = folder.root / "dump.json";
    const apptest::RunResult run = apptest::RunApp(
        "play --headless --scene Ending --frames 1100 --save-dir '" + (folder.root / "save").string() + "' --input '" +
        (folder.root / "credits.json").string() + "' --dump-at 590,650 --dump-state '" + dump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json before = ObjectAt(Read(folder.root / "dump.590.json"), "Story/Card3/Credits/Lines");
    const nlohmann::json after = ObjectAt(Read(folder.root / "dump.650.json"), "Story/Card3/Credits/Lines");
    ASSERT_FALSE(before.is_null());
    EXPECT_NEAR(Y(after) - Y(before), 80.0, 1.0);
    EXPECT_EQ(Read(dump)["activeScene"], "MenuScene");
}

}  // namespace
