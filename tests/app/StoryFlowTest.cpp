// The whole game as a player goes through it, by the real executable: the
// menu, new game, the story cards, Level_1_1, the key, the east door it
// opens, an apple from the tree, through the door; then
// the save as `tapquest save inspect` shows it, and continue from the menu.
// The first level is the yard test scene here, which has an apple tree, so
// that an item is carried through the save.
#include <gtest/gtest.h>

#include <fstream>

#include "game/GameSaveManager.h"
#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

const nlohmann::json* Component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    for (const auto& scene : dump["scenes"])
        for (const auto& object : scene["objects"])
            if (object["path"] == path)
                for (const auto& component : object["components"])
                    if (component["type"] == type) return &component;
    return nullptr;
}

class StoryFlowTest : public ::testing::Test {
protected:
    // Plays the first scene with an input script; returns the state dump.
    nlohmann::json Play(const std::string& script, long long frames, std::string& output) {
        namespace fs = std::filesystem;
        if (!fs::exists(folder.root / "data/scenes")) {
            fs::copy(fs::path(TAPQUEST_SOURCE_DIR) / "data", folder.root / "data",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            fs::copy_file(fs::path(TAPQUEST_SOURCE_DIR) / "tests/data/scenes/Level_1_1_yard.json",
                          folder.root / "data/scenes/Level_1_1.json", fs::copy_options::overwrite_existing);
        }
        fs::path dump = folder.root / (script + ".dump.json");
        apptest::RunResult run = apptest::RunApp("play --headless --data '" + (folder.root / "data").string() +
                                                 "' --frames " + std::to_string(frames) + " --save-dir '" +
                                                 (folder.root / "save").string() + "' --input '" TAPQUEST_SOURCE_DIR
                                                 "/tests/data/scripts/" + script + ".json' --dump-state '" +
                                                 dump.string() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        output = run.output;
        std::ifstream in(dump);
        return nlohmann::json::parse(in, nullptr, false);
    }
    testsupport::TempDataFolder folder;
};

TEST_F(StoryFlowTest, NewGameThenContinueRestoresTheSceneTheItemsAndTheStoryEvents) {
    std::string output;
    nlohmann::json played = Play("NewGame_pick_key_and_exit", 3000, output);
    ASSERT_FALSE(played.is_discarded());
    EXPECT_EQ(played["activeScene"], "Level_1_2");
    EXPECT_NE(output.find("Key: picked"), std::string::npos) << output;
    EXPECT_NE(output.find("Level_1_1: entered at the west gate"), std::string::npos) << output;

    apptest::RunResult inspect = apptest::RunApp("save inspect --save-dir '" + (folder.root / "save").string() + "'");
    ASSERT_EQ(inspect.status, 0) << inspect.output;
    nlohmann::json save = nlohmann::json::parse(inspect.output);
    EXPECT_EQ(save["sceneName"], "Level_1_2");
    EXPECT_EQ(save["startPointIndex"], 0);
    EXPECT_EQ(save["items"], nlohmann::json::array({"Apple"})) << "the key stayed in the door";
    EXPECT_EQ(save["eventsSave"],
              nlohmann::json::array({"Level_1_1_KeyPicked", "Level_1_1_EastDoorOpened", "Level_1_1_ApplePicked"}));

    nlohmann::json continued = Play("Menu_continue", 300, output);
    ASSERT_FALSE(continued.is_discarded());
    EXPECT_EQ(continued["activeScene"], "Level_1_2");
    const nlohmann::json* inventory = Component(continued, "GameController", "Inventory");
    const nlohmann::json* controller = Component(continued, "GameController", "GameController");
    ASSERT_TRUE(inventory && controller);
    EXPECT_EQ((*inventory)["properties"]["ItemNames"], nlohmann::json::array({"Apple"}));
    // The yard's moment waits for the boulder to be pushed: nothing more is recorded.
    EXPECT_EQ((*controller)["properties"]["OccuredEvents"],
              nlohmann::json::array({"Level_1_1_KeyPicked", "Level_1_1_EastDoorOpened", "Level_1_1_ApplePicked"}));
}

// Event IDs are bytes as the save holds them; those that are not UTF-8 are
// shown replaced in the state dump, as the save inspector shows them.
TEST_F(StoryFlowTest, ContinueWithEventIdsThatAreNotUtf8StillDumpsTheState) {
    GameSaveManager::GameSaveData data;
    data.eventsSave = {"Level_1_1_\xff\xfeKey"};
    data.sceneName = "Level_1_2";
    ASSERT_TRUE(GameSaveManager::WriteFile(folder.SaveFile(), data));
    std::string output;
    nlohmann::json continued = Play("Menu_continue", 300, output);
    ASSERT_FALSE(continued.is_discarded()) << output;
    EXPECT_EQ(continued["activeScene"], "Level_1_2");
    const nlohmann::json* controller = Component(continued, "GameController", "GameController");
    ASSERT_TRUE(controller);
    EXPECT_EQ((*controller)["properties"]["OccuredEvents"],
              nlohmann::json::array({"Level_1_1_\xef\xbf\xbd\xef\xbf\xbdKey"}));
}

}  // namespace
