// Level_2_2 played by the real executable from an input script, by a drag
// and taps alone: the crate is dragged through the force field onto the
// pressure plate, the door opens, the player walks through it into the
// orchard and shakes the apple tree.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/AppRunner.h"
#include "tests/engine/object/ObjectTestSupport.h"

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
    objecttest::TempDataFolder folder;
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

// Dragged far past the field's ring towards the river, the crate stops at
// the fence around the field, still in its reach, and comes back with the
// next drag: the level cannot be lost by a drag too far.
TEST(DragLevelFenceTest, ACrateDraggedTooFarStopsInTheFieldsReachAndComesBack) {
    objecttest::TempDataFolder folder;
    {
        std::ofstream script(folder.root / "far.json");
        script << R"({"events": [{"frame": 30, "type": "press", "world": [-8, -1.4]},)";
        for (int i = 1; i <= 40; ++i)
            script << R"({"frame": )" << 30 + 4 * i << R"(, "type": "move", "world": [)" << -8 + 14.0 * i / 40 << ", "
                   << -1.4 - 2.1 * i / 40 << "]},";
        script << R"({"frame": 200, "type": "release", "world": [6, -3.5]},)"
               << R"({"frame": 400, "type": "press", "world": [-1.5, -1.3]},)";
        for (int i = 1; i <= 20; ++i)
            script << R"({"frame": )" << 400 + 4 * i << R"(, "type": "move", "world": [)" << -1.5 - 4.0 * i / 20
                   << ", -1.3]},";
        script << R"({"frame": 490, "type": "release", "world": [-5.5, -1.3]}]})";
    }
    const std::filesystem::path dump = folder.root / "dump.json";
    const apptest::RunResult run = apptest::RunApp(
        "play --headless --scene Level_2_2 --frames 600 --save-dir '" + (folder.root / "save").string() + "' --input '" +
        (folder.root / "far.json").string() + "' --dump-at 300 --dump-state '" + dump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    auto crateIn = [&](const std::filesystem::path& file) {
        std::ifstream in(file);
        return ObjectAt(nlohmann::json::parse(in, nullptr, false), "Crate");
    };
    const nlohmann::json stopped = crateIn(folder.root / "dump.300.json");
    EXPECT_LT(stopped["position"][0].get<double>(), -1.0) << "held west of the field's edge";
    for (const auto& component : stopped["components"]) {
        if (component["type"] == "InForceFieldTrigger") {
            EXPECT_TRUE(component["properties"]["InRange"].get<bool>());
        }
    }
    EXPECT_LT(crateIn(dump)["position"][0].get<double>(), -4.5) << "dragged back into the field";
}
