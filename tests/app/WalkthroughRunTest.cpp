// Every level of the story played through by the real executable from its
// walkthrough script, each ending with its exit taken: the next scene is
// active, the player came in at the start point the exit names, and the save
// (as `tapquest save inspect` shows it) holds that scene and start point.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

nlohmann::json ObjectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& scene : dump["scenes"])
        for (const auto& object : scene["objects"])
            if (object["path"] == path) return object;
    return {};
}

nlohmann::json ComponentOf(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    const nlohmann::json object = ObjectAt(dump, path);
    for (const auto& component : object["components"])
        if (component["type"] == type) return component;
    return {};
}

struct Walkthrough {
    const char* scene;
    const char* script;
    long long frames;
    const char* nextScene;
    int nextStartPoint;
    // Log lines that show the puzzle was solved on the way, in this order.
    std::vector<std::string> milestones;
    // The line the next level logs at that start point.
    const char* arrival;
};

class WalkthroughRunTest : public ::testing::TestWithParam<Walkthrough> {
protected:
    testsupport::TempDataFolder folder;
};

TEST_P(WalkthroughRunTest, TheExitThePuzzleOpenedLeadsOnAndIsSaved) {
    const Walkthrough& walk = GetParam();
    folder.SkipFirstTimeOpening();
    const std::filesystem::path dump = folder.root / "dump.json";
    apptest::RunResult run = apptest::RunApp(
        std::string("play --headless --scene ") + walk.scene + " --frames " + std::to_string(walk.frames) +
        " --save-dir '" + (folder.root / "save").string() + "' --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/" +
        walk.script + "' --dump-state '" + dump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;

    std::size_t at = 0;
    for (const std::string& line : walk.milestones) {
        const std::size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "'" << line << "' missing or out of order\n" << run.output;
        at = found;
    }
    EXPECT_NE(run.output.find(walk.arrival, at), std::string::npos) << run.output;

    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["activeScene"], walk.nextScene);

    apptest::RunResult inspect = apptest::RunApp("save inspect --save-dir '" + (folder.root / "save").string() + "'");
    ASSERT_EQ(inspect.status, 0) << inspect.output;
    const nlohmann::json save = nlohmann::json::parse(inspect.output);
    EXPECT_EQ(save["sceneName"], walk.nextScene);
    EXPECT_EQ(save["startPointIndex"], walk.nextStartPoint);
}

INSTANTIATE_TEST_SUITE_P(
    Story, WalkthroughRunTest,
    ::testing::Values(
        Walkthrough{"Level_1_2", "Level_1_2_through_the_gate.json", 1300, "Level_1_3", 0,
                    {"Level_1_2: the boulder is pushed", "Level_1_2: the boulder settles into its socket",
                     "Level_1_2: the gate opens"},
                    "Level_1_3: came in from the well yard"},
        Walkthrough{"Level_1_3", "Level_1_3_weights_and_fields.json", 1200, "Level_2_1", 0,
                    {"Counterweight: in the hand", "WeightPile: a counterweight taken",
                     "LiftPan: the weight sinks, the remote rises", "Remote: its field takes control",
                     "StartField: lost control", "GateLock: the field lifts the bar, the gate opens"},
                    "Level_2_1: came in from the village"},
        Walkthrough{"Level_2_2", "Level_2_2_drag_and_exit.json", 1400, "Level_2_3", 0,
                    {"PressurePlate: pressed, the door opens"}, "Level_2_3: came up the hill path"}),
    [](const ::testing::TestParamInfo<Walkthrough>& info) { return std::string(info.param.scene); });

// The finale: two levers, the counter, the gate the cutscene opens, the bell
// and the final cutscene; then the ending card, and the save says the game
// is finished while it keeps the last level for continue.
TEST(FinaleRunTest, TheBellEndsTheStoryOnTheEndingCardAndTheSaveKeepsTheLastLevel) {
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    const std::filesystem::path dump = folder.root / "dump.json";
    apptest::RunResult run = apptest::RunApp(
        "play --headless --scene Level_2_3 --frames 1500 --save-dir '" + (folder.root / "save").string() +
        "' --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_2_3_levers_and_bell.json' --dump-state '" +
        dump.string() + "' --dump-at 900");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
    const std::vector<std::string> order = {"LeverWest: on", "LeverSouth: on", "BellCounter: both levers are on",
                                            "Level_2_3: the tower gate opens", "Level_2_3: the bell rings",
                                            "Level_2_3: the story is finished"};
    std::size_t at = 0;
    for (const std::string& line : order) {
        const std::size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "'" << line << "' missing or out of order\n" << run.output;
        at = found;
    }

    // During the cutscene the player is held and the tree's apples fall into
    // the stream, which takes every one of them.
    std::ifstream during(folder.root / "dump.900.json");
    const nlohmann::json cutscene = nlohmann::json::parse(during, nullptr, false);
    ASSERT_FALSE(cutscene.is_discarded());
    EXPECT_EQ(ComponentOf(cutscene, "Player", "PlayerCharacter")["properties"]["Controllable"], false);
    EXPECT_EQ(ComponentOf(cutscene, "Bell", "AudioSource")["properties"]["IsPlaying"], true) << "the bell is heard";

    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["activeScene"], "Ending");
    EXPECT_TRUE(ObjectAt(state, "Story/Card1")["activeInHierarchy"].get<bool>());

    apptest::RunResult inspect = apptest::RunApp("save inspect --save-dir '" + (folder.root / "save").string() + "'");
    ASSERT_EQ(inspect.status, 0) << inspect.output;
    const nlohmann::json save = nlohmann::json::parse(inspect.output);
    EXPECT_EQ(save["sceneName"], "Level_2_3");
    EXPECT_EQ(save["eventsSave"], nlohmann::json::array({"Game_Finished"}));
}

}  // namespace

// The whole game from the menu: new game, the story cards, the opening of
// the first level, every level in order, the finale and the ending cards,
// back to the menu. Continue then lands on the last level as it was left:
// the tower gate open and the bell ready to ring again.
TEST(GameWalkthroughTest, FromTheMenuThroughEveryLevelToTheEndingAndContinueLandsOnTheLastLevel) {
    testsupport::TempDataFolder folder;
    const std::filesystem::path dump = folder.root / "game.json";
    apptest::RunResult run = apptest::RunApp(
        "play --headless --frames 11900 --save-dir '" + (folder.root / "save").string() + "' --input '" TAPQUEST_SOURCE_DIR
        "/tests/data/scripts/Game_menu_to_ending.json' --dump-state '" + dump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
    const std::vector<std::string> story = {
        "Level_1_1: the intro begins",          "Key: picked",
        "EastDoor: locked, it needs the key",   "EastDoor: opened",
        "Level_1_2: came in through the west door", "Level_1_2: the boulder is pushed",
        "Level_1_2: the gate opens",
        "Level_1_3: came in from the well yard", "GateLock: the field lifts the bar, the gate opens",
        "Level_2_1: came in from the village",  "GearCounter: three gears, the exit opens",
        "Level_2_2: entered from the west",     "PressurePlate: pressed, the door opens",
        "Level_2_3: came up the hill path",     "Level_2_3: the tower gate opens",
        "Level_2_3: the bell rings",            "Level_2_3: the story is finished"};
    std::size_t at = 0;
    for (const std::string& line : story) {
        const std::size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "'" << line << "' missing or out of order\n" << run.output;
        at = found;
    }
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["activeScene"], "MenuScene");

    const std::string saveDir = " --save-dir '" + (folder.root / "save").string() + "'";
    apptest::RunResult inspect = apptest::RunApp("save inspect" + saveDir);
    ASSERT_EQ(inspect.status, 0) << inspect.output;
    const nlohmann::json save = nlohmann::json::parse(inspect.output);
    EXPECT_EQ(save["sceneName"], "Level_2_3");
    EXPECT_EQ(save["startPointIndex"], 0);
    EXPECT_EQ(save["eventsSave"], nlohmann::json::array({"Level_1_1_KeyPicked", "Level_1_1_EastDoorOpened", "Level_1_2_LampLit",
                                                   "Level_1_2_GateOpened", "Game_Finished"}));

    const std::filesystem::path continued = folder.root / "continued.json";
    apptest::RunResult again = apptest::RunApp("play --headless --frames 300" + saveDir + " --input '" TAPQUEST_SOURCE_DIR
                                               "/tests/data/scripts/Menu_continue.json' --dump-state '" +
                                               continued.string() + "'");
    ASSERT_EQ(again.status, 0) << again.output;
    std::ifstream back(continued);
    const nlohmann::json last = nlohmann::json::parse(back, nullptr, false);
    ASSERT_FALSE(last.is_discarded());
    EXPECT_EQ(last["activeScene"], "Level_2_3");
    EXPECT_TRUE(ObjectAt(last, "Gate/Open")["activeInHierarchy"].get<bool>());
    EXPECT_FALSE(ObjectAt(last, "Navigation/GateBlock")["activeInHierarchy"].get<bool>());
    EXPECT_EQ(ComponentOf(last, "Bell", "InteractableWithRequiredPosition")["properties"]["Interactable"], true);
    // The levers that opened the gate stay pulled and their lamps lit.
    for (const std::string lever : {"LeverWest", "LeverSouth"}) {
        EXPECT_TRUE(ObjectAt(last, lever + "/Down")["activeInHierarchy"].get<bool>()) << lever;
        EXPECT_EQ(ComponentOf(last, lever, "InteractableWithRequiredPosition")["properties"]["Interactable"], false);
    }
    for (const std::string lamp : {"West", "South"})
        EXPECT_TRUE(ObjectAt(last, "GateLamps/" + lamp + "/On")["activeInHierarchy"].get<bool>()) << lamp;
}
