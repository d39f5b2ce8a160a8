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
    const std::string wallHeight = gap ? "4" : "8";
    const std::string wallY = gap ? "1" : "0";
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

std::string Object(const std::string& name, const std::string& position, const std::string& components) {
    return R"(, {"name": ")" + name + R"(", "position": )" + position + R"(, "components": [)" + components + "]}";
}

// The level with `child` under its camera, riding along as the hat does.
std::string OnCamera(std::string scene, const std::string& child) {
    const std::string camera = R"({"type": "Camera", "orthographicSize": 5}])";
    scene.replace(scene.find(camera), camera.size(), camera + R"(, "children": [)" + child + "]");
    return scene;
}

const std::string kBigCollider = R"({"type": "BoxCollider2D", "size": [1.5, 1.5]})";

// An object with the command components and a sequence of `steps`, each
// {"command": {"target": ..., "operation": ..., "arguments": [...]}}.
std::string Cutscene(const std::string& name, const std::string& steps) {
    return Object(name, "[0, 0, 0]", R"({"type": "CommandCommon"}, {"type": "CommandSequence", "commands": [)" + steps + "]}");
}
std::string Step(const std::string& target, const std::string& operation, const std::string& arguments = "") {
    return R"({"command": {"target": ")" + target + R"(", "operation": ")" + operation + R"(", "arguments": [)" +
           arguments + "]}}";
}

struct CheckCase {
    const char* name;
    std::string scene;
    std::string extraFile;  // relative path, then its text
    std::string extraText;
    int status;
    std::string expected;  // a substring of the output
};

class LevelCheckCases : public testing::TestWithParam<CheckCase> {};

TEST_P(LevelCheckCases, ReportsTheFindingWithFileObjectAndField) {
    const CheckCase& c = GetParam();
    testsupport::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Level", "Other"]})");
    folder.Write("scenes/Level.json", c.scene);
    folder.Write("scenes/Other.json", Level(""));
    if (!c.extraFile.empty()) folder.Write(c.extraFile, c.extraText);
    apptest::RunResult run = apptest::RunApp("check --data '" + (folder.root / "data").string() + "'");
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << "expected: " << c.expected << "\n" << run.output;
}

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
        CheckCase{"SequenceWhoseFirstStepStartsItself", Level(Cutscene("Loop", Step("Loop", "ExecuteAction"))), "", "", 1,
                  "object 'Loop', field 'CommandSequence.commands[0]': error: the sequence starts itself again while "
                  "it is starting (Loop step 0 -> Loop)"},
        CheckCase{"SequencesWhoseFirstStepsStartEachOther",
                  Level(Cutscene("Ping", Step("Ping", "StartSinMoveY", R"("Ping", 1, 1, 1)") + ", " + Step("Pong", "Execute")) +
                        Cutscene("Pong", Step("Ping", "ExecuteRepeat"))),
                  "", "", 1, "the sequence starts itself again while it is starting (Ping step 1 -> Pong step 0 -> Ping)"},
        CheckCase{"SequenceThatRestartsItselfAfterAWait",
                  Level(Cutscene("Loop", Step("Loop", "CommandWaitFor", "1") + ", " + Step("Loop", "Execute"))), "", "", 0,
                  "0 errors, 0 warnings"},
        CheckCase{"SpawnOfATemplateThatDoesNotExist", Level(Cutscene("Scene", Step("Scene", "Spawn", R"("Nothing", "Scene")"))),
                  "", "", 1,
                  "object 'Scene', field 'CommandSequence.commands[0].command': error: Spawn: no object template 'Nothing'"},
        CheckCase{"MusicClipThatDoesNotExist", Level(Cutscene("Scene", Step("Scene", "StartPlayMusicClip", R"("Nothing")"))),
                  "", "", 1, "error: StartPlayMusicClip: no audio clip 'Nothing'"},
        CheckCase{"WaitForAnObjectWithoutACondition",
                  Level(Cutscene("Scene", Step("Scene", "WaitForCondition", R"("Level", false)"))), "", "", 1,
                  "error: WaitForCondition: 'Level' has no condition component"},
        CheckCase{"DestroyOfNothing", Level(Cutscene("Scene", Step("Scene", "DestroyObj", "null"))), "", "", 0,
                  "field 'CommandSequence.commands[0].command': warning: DestroyObj: names no object to destroy"},
        CheckCase{"EventTargetFoundOnFireThatNothingProvides",
                  Level(Object("Door", "[4, 0, 0]", kBigCollider + R"(, {"type": "InteractableWithRequiredPosition",
                      "onInteractedSuccess": [{"target": "Radio", "findOnFire": true, "component": "SceneObject",
                                               "operation": "SetActive", "argument": true}]})")),
                  "", "", 1,
                  "object 'Door', field 'InteractableWithRequiredPosition.onInteractedSuccess[0]': error: SetActive: no "
                  "object 'Radio' when the event fires"},
        CheckCase{"ItemNamedInACallThatDoesNotExist",
                  Level(Object("Bag", "[0, 0, 0]", R"({"type": "Inventory"})") +
                        Cutscene("Scene", R"({"command": null, "commandEvent": [{"target": "Bag", "component": "Inventory",
                                             "operation": "AddItem", "argument": "Unicorn"}]})")),
                  "", "", 1, "field 'CommandSequence.commands[0].commandEvent[0]': error: AddItem: no item 'Unicorn'"},
        CheckCase{"TapTargetHiddenUnderAnother",
                  Level(Object("Small", "[4, 0, 1]",
                               R"({"type": "BoxCollider2D", "size": [1.2, 1.2]}, {"type": "InteractableWithRequiredPosition"})") +
                        Object("Big", "[4, 0, 0]",
                               R"({"type": "BoxCollider2D", "size": [2, 2]}, {"type": "InteractableWithRequiredPosition"})")),
                  "", "", 0, "object 'Small', field 'BoxCollider2D': warning: can never be tapped: it lies wholly under 'Big'"},
        CheckCase{"SmallBodyInsideItsOwnTapArea",
                  Level(Object("Crate", "[4, 0, 0]",
                               R"({"type": "BoxCollider2D", "size": [1.5, 1.5], "isTrigger": true},
                                  {"type": "BoxCollider2D", "size": [0.3, 0.3]}, {"type": "InteractableWithRequiredPosition"})")),
                  "", "", 0, "0 errors, 0 warnings"},
        // The camera cannot move in this small level; what rides on it covers
        // what lies under it there.
        CheckCase{"SomethingOnTheCameraCoversAnInteractable",
                  OnCamera(Level(Object("Door", "[0, 2.5, 0]",
                                        kBigCollider + R"(, {"type": "InteractableWithRequiredPosition"})")),
                           R"({"name": "Badge", "position": [-3, 1, 9],
                               "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})"),
                  "", "", 0, "object 'Door', field 'BoxCollider2D': warning: the HUD's 'Camera/Badge' covers it"},
        CheckCase{"AButtonOfTheScreenCoversAnExit",
                  Level(Object("Exit", "[4, 0, 0]", kBigCollider + R"(, {"type": "SceneLoadTrigger", "sceneName": "Other"})") +
                        R"(, {"name": "Hud", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
                             {"name": "Big", "components": [{"type": "UiRect", "sizeDelta": [200, 200]}, {"type": "Image"},
                                                           {"type": "Button"}]}]})"),
                  "", "", 0, "object 'Exit', field 'BoxCollider2D': warning: the HUD's 'Hud/Big' covers it"}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(LevelCheckTest, TheBundledGameChecksWithoutErrorsOrWarnings) {
    apptest::RunResult run = apptest::RunApp("check");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.rfind("0 errors, 0 warnings", 0), 0u) << "no finding before the summary:\n" << run.output;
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
    const Case cases[] = {
        {"ground in front, overlapping", "-5", "-2", true},
        {"ground behind, overlapping", "50", "-2", false},
        {"ground in front, apart", "-5", "4", false},
    };
    for (const Case& c : cases) {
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
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string finding =
            "scenes/Level.json: object 'Rug', field 'NavigationInputDetector': warning: walkable ground lies in front "
            "of the interactive 'Chest' it overlaps";
        const std::size_t at = run.output.find(finding);
        if (c.warns) {
            EXPECT_NE(at, std::string::npos) << run.output;
            EXPECT_EQ(run.output.find(finding, at + 1), std::string::npos) << run.output;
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
    EXPECT_EQ(run.output.find("walkable ground lies in front"), std::string::npos) << run.output;
}

TEST(LevelCheckTest, NamedScenesOnlyAndUnknownNamesAreErrors) {
    testsupport::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Level"]})");
    folder.Write("scenes/Level.json", Level(""));
    apptest::RunResult run = apptest::RunApp("check --data '" + (folder.root / "data").string() + "' Level Nowhere");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("scenes/Nowhere.json: error: 'Nowhere' is not a scene of the project"), std::string::npos)
        << run.output;
}

}  // namespace
