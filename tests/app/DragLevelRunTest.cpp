// Level_2_2 played by the real executable from an input script, by a drag
// and taps alone: the crate is dragged through the force field onto the
// pressure plate, the door opens, the player walks through it into the
// orchard and shakes the apple tree.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/AppRunner.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using apptest::ObjectAt;

class DragLevelRunTest : public ::testing::Test {
protected:
    struct Run {
        std::string output;
        std::string dumpText;
        nlohmann::json dump;
    };
    Run Play(const std::string& name) {
        const std::filesystem::path dump = folder.root / (name + ".json");
        apptest::RunResult run = apptest::RunApp(
            "play --headless --scene Level_2_2 --frames 900 --save-dir '" + (folder.root / "save").string() +
            "' --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_2_2_drag_crate_to_plate.json' --dump-state '" +
            dump.string() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        std::ifstream in(dump);
        std::stringstream text;
        text << in.rdbuf();
        return {run.output, text.str(), nlohmann::json::parse(text.str(), nullptr, false)};
    }
    coretest::TempDataFolder folder;
};

TEST_F(DragLevelRunTest, TheCrateDraggedOntoThePlateOpensTheDoor) {
    const Run run = Play("dump");
    ASSERT_FALSE(run.dump.is_discarded());
    EXPECT_NE(run.output.find("frame 30 info: Start Drag Crate"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("PressurePlate: pressed, the door opens"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frame 300 info: End Drag Crate"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("the door closes"), std::string::npos) << run.output;

    const nlohmann::json crate = ObjectAt(run.dump, "Crate");
    const nlohmann::json plate = ObjectAt(run.dump, "PressurePlate");
    ASSERT_FALSE(crate.is_null());
    for (int axis = 0; axis < 2; ++axis)
        EXPECT_NEAR(crate["position"][axis].get<double>(), plate["position"][axis].get<double>(), 0.3) << axis;

    EXPECT_FALSE(ObjectAt(run.dump, "Door/Closed")["activeInHierarchy"].get<bool>());
    EXPECT_TRUE(ObjectAt(run.dump, "Door/Open")["activeInHierarchy"].get<bool>());
    EXPECT_FALSE(ObjectAt(run.dump, "Navigation/DoorBlock")["activeInHierarchy"].get<bool>());

    // Through the open door: the player stands in the orchard.
    const nlohmann::json player = ObjectAt(run.dump, "Player");
    EXPECT_NEAR(player["position"][0].get<double>(), 5, 1e-3);
    EXPECT_NEAR(player["position"][1].get<double>(), 0, 1e-3);
    EXPECT_NE(run.output.find("Orchard: the tree drops apples"), std::string::npos) << run.output;
}

TEST_F(DragLevelRunTest, TwoRunsGiveTheSameLogAndState) {
    const Run first = Play("first");
    const Run second = Play("second");
    EXPECT_EQ(first.output, second.output);
    EXPECT_EQ(first.dumpText, second.dumpText);
    // The apples of the seeded spawner are part of that state.
    EXPECT_NE(first.dumpText.find("\"path\": \"Orchard/Falling"), std::string::npos);
}

}  // namespace
