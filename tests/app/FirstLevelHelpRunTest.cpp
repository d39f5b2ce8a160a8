// What the first level tells a new player, by the real executable: the
// locked door refuses with a line in the hero's bubble (in the player's
// language) while a hand shows the drag from the bar once; the next tap
// answers the line; a drag that leaves the bar sideways carries the key to
// the door; the bar closes once its last item is used.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

using apptest::ObjectAt;

// The properties of the object's component of that type; null when there is none.
nlohmann::json PropertiesOf(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    const nlohmann::json object = ObjectAt(dump, path);
    if (object.is_null()) return {};
    for (const auto& component : object["components"])
        if (component["type"] == type) return component["properties"];
    return {};
}

class FirstLevelHelpRunTest : public ::testing::Test {
protected:
    // The locked door is refused at frame 874; the drag starts at 1100 and
    // ends on the door at 1110; the open door is tapped at 1300.
    std::string Play(const std::string& more) {
        apptest::RunResult run = apptest::RunApp(
            "play --headless --scene Level_1_1 --frames 1500 --save-dir '" + (folder.root / "save").string() +
            "' --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_1_1_locked_door_then_sideways_drag.json'" +
            " --dump-state '" + (folder.root / "dump.json").string() + "' --dump-at 960,1102,1200" + more);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
    nlohmann::json Dump(const std::string& name) const {
        std::ifstream in(folder.root / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static std::string Line(const nlohmann::json& dump) {
        const nlohmann::json bubble = PropertiesOf(dump, "GameplayHUD/Speech", "SpeechBubble");
        return bubble.is_null() ? "(no bubble)" : bubble["Line"].get<std::string>();
    }
    static bool HintShowing(const nlohmann::json& dump) {
        const nlohmann::json hint = PropertiesOf(dump, "EastDoor", "DragHint");
        return !hint.is_null() && hint["IsShowing"].get<bool>();
    }

    testsupport::TempDataFolder folder;
};

TEST_F(FirstLevelHelpRunTest, TheRefusalIsSaidTheHandShowsTheDragAndASidewaysDragOpensTheDoor) {
    folder.SkipFirstTimeOpening();
    const std::string log = Play("");

    const nlohmann::json refused = Dump("dump.960.json");
    ASSERT_FALSE(refused.is_discarded()) << log;
    EXPECT_EQ(Line(refused), "It's locked. A key would open it.");
    EXPECT_TRUE(HintShowing(refused));
    EXPECT_TRUE(ObjectAt(refused, "GameplayHUD/DragHand")["activeSelf"].get<bool>());
    EXPECT_TRUE(ObjectAt(refused, "GameplayHUD/InventoryBar")["activeSelf"].get<bool>()) << "the refusal opens the bar";

    const nlohmann::json pressed = Dump("dump.1102.json");
    EXPECT_EQ(Line(pressed), "") << "the next touch answers the line";
    EXPECT_TRUE(ObjectAt(pressed, "GameplayHUD/InventoryBar")["activeSelf"].get<bool>());

    // Mostly sideways out of the bar, then onto the door.
    const std::size_t locked = log.find("info: EastDoor: locked, it needs the key");
    const std::size_t opened = log.find("info: EastDoor: opened");
    ASSERT_NE(opened, std::string::npos) << log;
    EXPECT_LT(locked, opened);
    const nlohmann::json used = Dump("dump.1200.json");
    EXPECT_FALSE(ObjectAt(used, "GameplayHUD/InventoryBar")["activeSelf"].get<bool>())
        << "the bar closes when its last item is used";
    EXPECT_EQ(Dump("dump.json")["activeScene"], "Level_1_2") << log;
    EXPECT_EQ(Dump("dump.json")["preferences"]["DragHintShown"], 1) << "the hint is remembered";
}

TEST_F(FirstLevelHelpRunTest, TheLineIsInThePlayersLanguageAndTheHandIsShownOnlyOnce) {
    std::ofstream(folder.root / "save" / "preferences.json") << R"({"FirstTimePlay": 0, "DragHintShown": 1})";
    Play(" --language de");
    const nlohmann::json refused = Dump("dump.960.json");
    ASSERT_FALSE(refused.is_discarded());
    EXPECT_EQ(Line(refused), "Abgeschlossen. Ein Schlüssel würde sie öffnen.");
    EXPECT_FALSE(HintShowing(refused));
    EXPECT_FALSE(ObjectAt(refused, "GameplayHUD/DragHand")["activeSelf"].get<bool>());
}

TEST_F(FirstLevelHelpRunTest, ALineGoesAwayByItselfAfterAWhile) {
    folder.SkipFirstTimeOpening();
    // Only the key and the door: nothing touches the screen after the refusal.
    std::filesystem::path script = folder.root / "refusal-only.json";
    std::ofstream(script) << R"({"events": [
        {"frame": 30, "type": "tap", "world": [-10, -2.5]},
        {"frame": 330, "type": "tap", "world": [6, 0]},
        {"frame": 730, "type": "tap", "world": [14, 1.75]}]})";
    apptest::RunResult run = apptest::RunApp("play --headless --scene Level_1_1 --frames 1200 --save-dir '" +
                                             (folder.root / "save").string() + "' --input '" + script.string() +
                                             "' --dump-state '" + (folder.root / "dump.json").string() +
                                             "' --dump-at 1050");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(Line(Dump("dump.1050.json")), "") << "still up 3 s after the refusal";
    EXPECT_EQ(Line(Dump("dump.json")), "") << "gone 5 s after it";
    EXPECT_FALSE(HintShowing(Dump("dump.json")));
}

}  // namespace
