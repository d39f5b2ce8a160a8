// `tapquest check` on small broken levels, one finding kind each, through
// the real executable; and the bundled game, which must check clean.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

// A level 12 by 6 with a wall across it at x = 2 that leaves no gap unless
// `gap` is set, a start point at the west end, and whatever `extra` adds.
std::string Level(const std::string& extra, bool gap = true, const std::string& startPoints = R"([{"position": "Level/West"}])") {
    // The level spans y from -3 to 3. A wall of height 4 centred at y = 1 covers -1 to 3 and
    // leaves the lowest 2 units open, ample for an agent of radius 0.2. A wall of height 8 centred
    // at 0 covers -4 to 4 and closes the level from edge to edge.
    const std::string wallHeight = gap ? "4" : "8";
    const std::string wallY = gap ? "1" : "0";
    // The text of `extra` is pasted straight after the Navigation object, so it has to be empty or
    // begin with a comma. The start point sits at x = -5, west of the wall; whatever stands at x =
    // 4 is on the far side.
    return R"({"objects": [
    {"name": "Level", "components": [{"type": "LevelContainer", "levelRange": [-6, -3, 12, 6],
                                       "startPositoins": )" + startPoints + R"(}],
     "children": [{"name": "West", "position": [-5, 0, 0]}]},
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Navigation", "position": [0, 0, 100], "components": [{"type": "NavSurface", "agentRadius": 0.2}],
     "children": [
       {"name": "Ground", "components": [{"type": "BoxCollider2D", "size": [12, 6], "isTrigger": true}, {"type": "NavArea"}]},
       {"name": "Wall", "position": [2, )" + wallY + R"(, 0], "components": [{"type": "BoxCollider2D", "size": [1, )" +
           wallHeight + R"(]}, {"type": "NavArea", "walkable": false}]}
     ]})" + extra + "]}";
}

// The result begins with a comma so that several objects can be joined with + and handed to Level.
// The position and components are JSON text and go in unescaped.
std::string Object(const std::string& name, const std::string& position, const std::string& components) {
    return R"(, {"name": ")" + name + R"(", "position": )" + position + R"(, "components": [)" + components + "]}";
}

// Wide enough to draw no tap-target warning: the Clean case uses it and expects 0 warnings.
const std::string kBigCollider = R"({"type": "BoxCollider2D", "size": [1.5, 1.5]})";

struct CheckCase {
    // This becomes the end of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    std::string scene;
    // Empty when the case needs no file beyond the project and its two scenes.
    std::string extraFile;  // relative path, then its text
    std::string extraText;
    // Errors give 1. A case that yields only warnings still expects 0.
    int status;
    std::string expected;  // a substring of the output
};

class LevelCheckCases : public testing::TestWithParam<CheckCase> {};

TEST_P(LevelCheckCases, ReportsTheFindingWithFileObjectAndField) {
    const CheckCase& c = GetParam();
    testsupport::TempDataFolder folder;
    // Other is present in every case so that an exit can have a valid target. It has a single
    // start point, index 0, which is why index 3 is reported as not existing.
    folder.Write("project.json", R"({"scenes": ["Level", "Other"]})");
    folder.Write("scenes/Level.json", c.scene);
    folder.Write("scenes/Other.json", Level(""));
    if (!c.extraFile.empty()) folder.Write(c.extraFile, c.extraText);
    apptest::RunResult run = apptest::RunApp("check --data '" + (folder.root / "data").string() + "'");
    EXPECT_EQ(run.status, c.status) << run.output;
    // Only a fragment is compared, so a case stays valid when the check prints further lines
    // around it.
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << "expected: " << c.expected << "\n" << run.output;
}

// Rows that pass false to Level close the wall between the start at x = -5 and the object at x =
// 4. With reachedLater set, the same closed layout must pass. In the hidden-target row both
// objects share a centre: Big covers x from 3 to 5, Small only 3.4 to 4.6, and Big's z of 0 is
// nearer than Small's 1 to the camera at z = -10, so Big covers Small completely.
INSTANTIATE_TEST_SUITE_P(
    BrokenLevels, LevelCheckCases,
    testing::Values(
        CheckCase{"Clean", Level(Object("Door", "[4, 0, 0]", kBigCollider + R"(, {"type": "InteractableWithRequiredPosition"})")),
                  "", "", 0, "0 errors, 0 warnings"},
        CheckCase{"LoaderRefusal", Level(Object("Thing", "[0, 0, 0]", R"({"type": "NoSuchComponent"})")), "", "", 1,
                  "scenes/Level.json: error: scenes/Level.json: object 'Thing'"},
        CheckCase{"DesignerEventToAnOperationTheTargetLacks",
                  Level(Object("Door", "[4, 0, 0]", kBigCollider + R"(, {"type": "InteractableWithRequiredPosition",
                      "onInteractedSuccess": [{"target": "Level", "component": "SceneObject", "operation": "Fly"}]})")),
                  "", "", 1, "object 'Door', component 'InteractableWithRequiredPosition', field 'onInteractedSuccess'"},
        CheckCase{"ExitToAnUnlistedScene",
                  Level(Object("Exit", "[4, 0, 0]", kBigCollider + R"(, {"type": "SceneLoadTrigger", "sceneName": "Nowhere"})")),
                  "", "", 1, "scenes/Level.json: object 'Exit', field 'SceneLoadTrigger.sceneName': error: 'Nowhere'"},
        CheckCase{"ExitToAMissingStartPoint",
                  Level(Object("Exit", "[4, 0, 0]",
                               kBigCollider + R"(, {"type": "SceneLoadTrigger", "sceneName": "Other", "positionIndex": 3})")),
                  "", "", 1,
                  "object 'Exit', field 'SceneLoadTrigger.positionIndex': error: start point 3 of 'Other' does not exist"},
        CheckCase{"NoStartPoint", Level("", true, "[]"), "", "", 1,
                  "object 'Level', field 'LevelContainer.startPositoins': error: the level has no start point"},
        CheckCase{"TemplateThatDoesNotBuild", Level(""), "templates/Broken.json",
                  R"({"name": "Broken", "components": [{"type": "NoSuchComponent"}]})", 1, "templates/Broken.json: error:"},
        CheckCase{"UnreachableInteractable",
                  Level(Object("Door", "[4, 0, 0]", kBigCollider + R"(, {"type": "InteractableWithRequiredPosition"})"), false),
                  "", "", 1, "object 'Door': error: cannot be reached from start point 0"},
        CheckCase{"UnreachableButMarkedAsReachedLater",
                  Level(Object("Door", "[4, 0, 0]",
                               kBigCollider + R"(, {"type": "InteractableWithRequiredPosition", "reachedLater": true})"),
                        false),
                  "", "", 0, "0 errors"},
        CheckCase{"UnreachableExit",
                  Level(Object("Exit", "[4, 0, 0]", kBigCollider + R"(, {"type": "SceneLoadTrigger", "sceneName": "Other"})"),
                        false),
                  "", "", 1, "object 'Exit', field 'SceneLoadTrigger': error: cannot be reached from start point 0"},
        CheckCase{"TapTargetSmallerThanAFinger",
                  Level(Object("Key", "[4, 0, 0]",
                               R"({"type": "BoxCollider2D", "size": [0.3, 0.3]}, {"type": "InteractableWithRequiredPosition"})")),
                  "", "", 0, "object 'Key', field 'BoxCollider2D': warning: tap target is"},
        CheckCase{"TapTargetHiddenUnderAnother",
                  Level(Object("Small", "[4, 0, 1]",
                               R"({"type": "BoxCollider2D", "size": [1.2, 1.2]}, {"type": "InteractableWithRequiredPosition"})") +
                        Object("Big", "[4, 0, 0]",
                               R"({"type": "BoxCollider2D", "size": [2, 2]}, {"type": "InteractableWithRequiredPosition"})")),
                  "", "", 0, "object 'Small', field 'BoxCollider2D': warning: can never be tapped: it lies wholly under 'Big'"}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(LevelCheckTest, TheBundledGameChecksWithoutErrors) {
    // Without --data the command checks the bundled game.
    apptest::RunResult run = apptest::RunApp("check");
    EXPECT_EQ(run.status, 0) << run.output;
    // The newline in front matters: without it "10 errors" would match as well.
    EXPECT_NE(run.output.find("\n0 errors"), std::string::npos) << run.output;
}

// Walkable ground in front of an interactive object it overlaps takes that
// object's taps: the check says so once, though the chest has two colliders
// under the ground. Ground behind, or not overlapping, says nothing.
TEST(LevelCheckTest, GroundInFrontOfAnOverlappingInteractiveObjectIsReportedOnce) {
    struct Case {
        const char* name;
        const char* groundZ;
        const char* chestX;
        bool warns;
    };
    // The rug is 3 wide and centred at x = -3, so it covers -4.5 to -1.5. A chest at -2 has a box
    // from -2.75 to -1.25 and overlaps it; one at 4 starts at 3.2, counting its circle, and does
    // not. The chest stays at z = 0, so ground at -5 is nearer the camera and ground at 50 is
    // behind.
    const Case cases[] = {
        {"ground in front, overlapping", "-5", "-2", true},
        {"ground behind, overlapping", "50", "-2", false},
        {"ground in front, apart", "-5", "4", false},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since all three rows share the same
        // assertions.
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder folder;
        folder.Write("project.json", R"({"scenes": ["Level"]})");
        folder.Write("scenes/Level.json",
                     Level(Object("Rug", std::string("[-3, 0, ") + c.groundZ + "]",
                                  R"({"type": "BoxCollider2D", "size": [3, 3], "isTrigger": true},
                                     {"type": "NavigationInputDetector"})") +
                           Object("Chest", std::string("[") + c.chestX + ", 0, 0]",
                                  kBigCollider + R"(, {"type": "CircleCollider2D", "radius": 0.8},
                                     {"type": "InteractableWithRequiredPosition", "requirePosition": false})")));
        apptest::RunResult run = apptest::RunApp("check --data '" + (folder.root / "data").string() + "'");
        // The finding is a warning, so the status is 0 whether or not it appears.
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string finding =
            "scenes/Level.json: object 'Rug', field 'NavigationInputDetector': warning: walkable ground lies in front "
            "of the interactive 'Chest' it overlaps";
        const std::size_t at = run.output.find(finding);
        if (c.warns) {
            EXPECT_NE(at, std::string::npos) << run.output;
            // A second search from just past the first hit must find nothing, which proves one
            // report for the pair and not one for each of the chest's colliders.
            EXPECT_EQ(run.output.find(finding, at + 1), std::string::npos) << run.output;
            // The full count shows that the layout raises no other finding beside the expected
            // one.
            EXPECT_NE(run.output.find("0 errors, 1 warning\n"), std::string::npos) << run.output;
        } else {
            EXPECT_NE(run.output.find("0 errors, 0 warnings"), std::string::npos) << run.output;
        }
    }
}

// No bundled level draws its walkable ground in front of an interactive
// object it overlaps: every such object gets its own taps.
TEST(LevelCheckTest, NoBundledLevelHidesAnInteractiveObjectBehindTheWalkableGround) {
    apptest::RunResult run = apptest::RunApp("check");
    // Only this finding is judged here; the exit status of the same command is covered by
    // TheBundledGameChecksWithoutErrors.
    EXPECT_EQ(run.output.find("walkable ground lies in front"), std::string::npos) << run.output;
}

TEST(LevelCheckTest, NamedScenesOnlyAndUnknownNamesAreErrors) {
    testsupport::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Level"]})");
    folder.Write("scenes/Level.json", Level(""));
    // Names after the options choose the scenes to check. Level is sound, so the status of 1 comes
    // from Nowhere alone.
    apptest::RunResult run = apptest::RunApp("check --data '" + (folder.root / "data").string() + "' Level Nowhere");
    EXPECT_EQ(run.status, 1) << run.output;
    // The message names a file under scenes/ although none was written: the path follows from the
    // requested name.
    EXPECT_NE(run.output.find("scenes/Nowhere.json: error: 'Nowhere' is not a scene of the project"), std::string::npos)
        << run.output;
}

}  // namespace
