// Level_2_2 left alone in the real executable: the robot patrols its path
// from the west end to the east end and back, and the switch it passes on
// the way is operated by it alone (nobody taps), lighting the lamp.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

using apptest::ObjectAt;

constexpr double kWestX = -9.5;
constexpr double kEastX = -2.5;
constexpr double kPathY = 4.5;

class RobotPatrolRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new testsupport::TempDataFolder();
        const std::filesystem::path dump = folder->root / "dump.json";
        run = new apptest::RunResult(apptest::RunApp(
            "play --headless --scene Level_2_2 --frames 500 --save-dir '" + (folder->root / "save").string() +
            "' --dump-at 1,90,230,470 --dump-state '" + dump.string() + "'"));
    }
    static void TearDownTestSuite() {
        delete run;
        delete folder;
        run = nullptr;
        folder = nullptr;
    }
    static nlohmann::json Dump(const std::string& name) {
        std::ifstream in(folder->root / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static nlohmann::json SwitchTriggerOf(const nlohmann::json& dump) {
        const nlohmann::json object = ObjectAt(dump, "RobotSwitch");
        for (const auto& component : object["components"])
            if (component["type"] == "SwitchTrigger") return component;
        return {};
    }
    // The frames of the log lines with this text, in order.
    static std::vector<long long> FramesOf(const std::string& text) {
        std::vector<long long> frames;
        const std::regex line("frame (\\d+) info: " + text);
        for (std::sregex_iterator it(run->output.begin(), run->output.end(), line), end; it != end; ++it)
            frames.push_back(std::stoll((*it)[1]));
        return frames;
    }

    static inline testsupport::TempDataFolder* folder = nullptr;
    static inline apptest::RunResult* run = nullptr;
};

TEST_F(RobotPatrolRunTest, TheRobotWalksToTheEastEndOfItsPathAndBack) {
    ASSERT_EQ(run->status, 0) << run->output;
    EXPECT_EQ(run->output.find("error"), std::string::npos) << run->output;
    struct Case {
        const char* file;
        double x;
        double tolerance;
    };
    // Three seconds a leg and a second's pause at each end: on its way east,
    // paused at the east end, paused back at the west end.
    for (const Case& c : {Case{"dump.1.json", kWestX, 0.2}, Case{"dump.90.json", (kWestX + kEastX) / 2, 2.5},
                          Case{"dump.230.json", kEastX, 1e-3}, Case{"dump.470.json", kWestX, 1e-3}}) {
        const nlohmann::json robot = ObjectAt(Dump(c.file), "Robot");
        ASSERT_FALSE(robot.is_null()) << c.file;
        EXPECT_NEAR(robot["position"][0].get<double>(), c.x, c.tolerance) << c.file;
        EXPECT_NEAR(robot["position"][1].get<double>(), kPathY, 1e-3) << c.file << ": the robot keeps to its path";
    }
    const double midway = ObjectAt(Dump("dump.90.json"), "Robot")["position"][0].get<double>();
    EXPECT_GT(midway, kWestX + 0.5);
    EXPECT_LT(midway, kEastX - 0.5);
}

TEST_F(RobotPatrolRunTest, TheSwitchIsOperatedByTheRobotEachTimeItPasses) {
    ASSERT_EQ(run->status, 0) << run->output;
    const nlohmann::json start = Dump("dump.1.json");
    ASSERT_FALSE(SwitchTriggerOf(start).is_null());
    EXPECT_EQ(SwitchTriggerOf(start)["fields"]["isOn"], false);
    EXPECT_TRUE(ObjectAt(start, "RobotLamp/Off")["activeSelf"].get<bool>());
    EXPECT_FALSE(ObjectAt(start, "RobotLamp/On")["activeSelf"].get<bool>());

    // Nobody taps: only the robot can operate the switch. Going east it
    // crosses the switch within its first leg (frames 0 to 180), and on its
    // way back it crosses it again.
    const std::vector<long long> lit = FramesOf("RobotSwitch: the lamp lights");
    const std::vector<long long> dark = FramesOf("RobotSwitch: the lamp goes dark");
    ASSERT_FALSE(lit.empty()) << run->output;
    EXPECT_GT(lit.front(), 1);
    EXPECT_LT(lit.front(), 180);
    ASSERT_FALSE(dark.empty()) << run->output;
    EXPECT_GT(dark.front(), lit.front());

    // The switch's look and the lamp follow the switch's state.
    for (const char* file : {"dump.230.json", "dump.470.json", "dump.json"}) {
        const nlohmann::json dump = Dump(file);
        const bool on = SwitchTriggerOf(dump)["fields"]["isOn"].get<bool>();
        EXPECT_EQ(ObjectAt(dump, "RobotLamp/On")["activeSelf"].get<bool>(), on) << file;
        EXPECT_EQ(ObjectAt(dump, "RobotLamp/Off")["activeSelf"].get<bool>(), !on) << file;
        EXPECT_EQ(ObjectAt(dump, "RobotSwitch/On")["activeSelf"].get<bool>(), on) << file;
    }
}

}  // namespace
