// Escape through the real executable, headless: in a level it asks whether
// to go back to the menu (a second Escape answers no, "yes" saves and
// leaves); in the menu it asks whether to quit, and "yes" ends the run.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

// Each test plays an input script in the real executable, then judges the JSON state dumps left in
// the fixture's folder. GoogleTest builds a new fixture for each test, so the runs do not share a
// folder member.
class BackKeyRunTest : public ::testing::Test {
protected:
    // `more` is appended as it stands and must begin with a space, or it would run into the quoted
    // dump path.
    apptest::RunResult Play(const std::string& script, long long frames, const std::string& more) {
        return apptest::RunApp("play --headless --frames " + std::to_string(frames) + " --save-dir '" +
                               (folder.root / "save").string() + "' --input '" TAPQUEST_SOURCE_DIR
                               "/tests/data/scripts/" + script + ".json' --dump-state '" +
                               (folder.root / "dump.json").string() + "'" + more);
    }
    // With exceptions off, a missing or broken file yields a discarded value here instead of
    // throwing.
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(folder.root / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    // A panel absent from the dump does not pass for a closed one: ObjectAt returns null, and
    // value() throws on null. The default applies only to an object without activeSelf.
    bool Asking(const nlohmann::json& dump, const std::string& dialog) {
        return apptest::ObjectAt(dump, dialog + "/ConfirmDialog/Panel").value("activeSelf", false);
    }

    testsupport::TempDataFolder folder;
};

TEST_F(BackKeyRunTest, EscapeInALevelAsksToGoBackToTheMenu) {
    apptest::RunResult run = Play("Level_1_1_escape_to_menu", 600, " --scene Level_1_1 --dump-at 210,230,250");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Asking(Dump("dump.210.json"), "GameplayHUD")) << "the first Escape asks";
    EXPECT_FALSE(Asking(Dump("dump.230.json"), "GameplayHUD")) << "the second answers no";
    const nlohmann::json third = Dump("dump.250.json");
    EXPECT_TRUE(Asking(third, "GameplayHUD"));
    EXPECT_EQ(third["activeScene"], "Level_1_1") << "nothing leaves before yes";
    EXPECT_EQ(Dump("dump.json")["activeScene"], "MenuScene") << run.output;

    // A second process reads the same save folder, which shows that the save reached the disk.
    apptest::RunResult inspect = apptest::RunApp("save inspect --save-dir '" + (folder.root / "save").string() + "'");
    ASSERT_EQ(inspect.status, 0) << inspect.output;
    EXPECT_EQ(nlohmann::json::parse(inspect.output)["sceneName"], "Level_1_1");
}

TEST_F(BackKeyRunTest, EscapeInTheMenuAsksToQuitAndYesEndsTheRun) {
    apptest::RunResult run = Play("Menu_escape_then_quit", 600, " --dump-at 50,70");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Asking(Dump("dump.50.json"), "Menu"));
    EXPECT_FALSE(Asking(Dump("dump.70.json"), "Menu")) << "no closes the question";
    // Status 0 alone would not tell a quit from a run that used up its 600 frames, so the log must
    // place the quit at frame 100.
    EXPECT_NE(run.output.find("frame 100 info: The game quit"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("frame 101 "), std::string::npos) << "nothing runs after the quit";
    EXPECT_EQ(Dump("dump.json")["activeScene"], "MenuScene") << "the state at the quit is dumped";
}

}  // namespace
