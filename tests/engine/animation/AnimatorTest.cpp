// Animators: parameters and triggers by name, transitions on them (a
// trigger fires its transition once), exit times, sprite frames at a frame
// rate, and warnings instead of failures for names the controller lacks.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// "Pick" names both a trigger and a state, and "Any" lets the trigger fire from whatever state is
// current. Speed defaults to 1.5, which already passes "Greater 1", so setting Stage to 2 alone
// would take Idle to Grown. Grown has no frames on purpose, to show what happens to the sprite
// then.
const char* kPlayer = R"({
  "parameters": [{"name": "IsWalking", "type": "Bool"}, {"name": "Pick", "type": "Trigger"},
                 {"name": "Speed", "type": "Float", "default": 1.5}, {"name": "Stage", "type": "Int"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "frames": ["idle_0", "idle_1"], "frameRate": 4, "loop": true},
    {"name": "Walk", "frames": ["walk_0"]},
    {"name": "Pick", "frames": ["pick_0", "pick_1"], "frameRate": 10},
    {"name": "Grown"}],
  "transitions": [
    {"from": "Any", "to": "Pick", "conditions": [{"parameter": "Pick", "mode": "If"}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsWalking", "mode": "If"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "IsWalking", "mode": "IfNot"}]},
    {"from": "Pick", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Grown", "conditions": [{"parameter": "Stage", "mode": "Equals", "threshold": 2},
                                                   {"parameter": "Speed", "mode": "Greater", "threshold": 1}]}]})";

class AnimatorTest : public ::testing::Test {
protected:
    // The sprites and the controller are written before the project and scene load, since the
    // controller names its frames by file name without the extension and a frame without a sprite
    // is an error. The animator pointer belongs to the loaded scene's object.
    void SetUp() override {
        for (const char* frame : {"idle_0", "idle_1", "walk_0", "pick_0", "pick_1"})
            rendertest::WritePng(folder.Data() / "sprites" / (std::string(frame) + ".png"), 2, 2, Color::White());
        folder.Write("animators/Player.json", kPlayer);
        folder.Scene(R"([{"name": "Player", "components": [{"type": "SpriteRenderer"},
                           {"type": "Animator", "controller": "Player"}]}])");
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Test"));
        animator = engine.FindObject("Player")->FindComponent<Animator>();
    }
    // The default step of 0.05 s divides the times in kPlayer evenly: five steps make one Idle
    // frame (0.25 s) and four make the whole Pick state (0.2 s).
    void Frames(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i) engine.RunFrame(dt);
    }
    // An empty string stands for a renderer that has no sprite.
    std::string Shown() {
        auto* renderer = engine.FindObject("Player")->FindComponent<SpriteRenderer>();
        return renderer->sprite ? renderer->sprite->name : "";
    }

    // Declared before the engine, which is built from its Config(). Members are destroyed in
    // reverse order, so the folder also outlives the engine.
    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("Pick");
    EXPECT_TRUE(animator->IsTriggerSet("Pick"));
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Pick");
    EXPECT_FALSE(animator->IsTriggerSet("Pick")) << "consumed by the transition";
    EXPECT_EQ(Shown(), "pick_0");

    // Pick lasts 0.2 s, then goes back to Idle by its exit time and stays there.
    std::vector<std::string> states;
    // Only changes of state are recorded, so ten frames shrink to a short list. The 0.5 s are more
    // than twice Pick's length; a trigger that was not consumed would show up as a second "Pick"
    // after "Idle".
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        if (states.empty() || states.back() != animator->CurrentStateName()) states.push_back(animator->CurrentStateName());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Pick", "Idle"}));
}

TEST_F(AnimatorTest, StatesShowTheirFramesAtTheirFrameRate) {
    // Idle: 4 frames per second, looping over two frames.
    std::vector<std::string> shown;
    // The sprite is read before time moves on, so the five samples fall at 0, 0.25, 0.5, 0.75 and
    // 1 s. Idle's loop lasts 0.5 s, and the samples therefore cover two full loops and the start
    // of a third.
    for (int i = 0; i < 5; ++i) {
        shown.push_back(Shown());
        Frames(5);  // 0.25 s
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"idle_0", "idle_1", "idle_0", "idle_1", "idle_0"}));
    // Play enters the state with no transition or trigger. At 10 frames per second, 0.15 s is 1.5
    // frames, which shows the second one. The state time reads 0.15 although Idle ran for 1.25 s
    // before, because it starts again on entry.
    animator->Play("Pick");
    Frames(1, 0.15f);
    EXPECT_EQ(Shown(), "pick_1");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.15f);
}

TEST_F(AnimatorTest, BoolsIntsAndFloatsDriveTheirTransitions) {
    animator->SetBool("IsWalking", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_EQ(Shown(), "walk_0");
    // A trigger would be used up by now. The bool is still true, so the "IfNot" transition back to
    // Idle must not be taken in these frames.
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Walk") << "a bool stays set";
    animator->SetBool("IsWalking", false);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // Stage meets its condition but 0.5 is not above 1, so the transition waits. Raising Speed to
    // 1.2 completes the pair, and the integer set earlier still counts.
    animator->SetInteger("Stage", 2);
    animator->SetFloat("Speed", 0.5f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "every condition must hold";
    animator->SetFloat("Speed", 1.2f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Grown");
    EXPECT_EQ(Shown(), "idle_0") << "a state without frames leaves the sprite";
}

TEST_F(AnimatorTest, UnknownNamesAreWarningsAndChangeNothing) {
    LogCapture log;
    animator->SetTrigger("Jump");
    // "Pick" does exist, but as a trigger. If the call set it anyway, the next frame would move to
    // the Pick state and the check for Idle would fail.
    animator->SetBool("Pick", true);
    animator->SetInteger("Speed", 3);
    animator->Play("Fly");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Still the default from the controller: the integer 3 was refused, not converted to a float.
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_TRUE(log.Contains("Animator on 'Player': parameter 'Jump' does not exist (SetTrigger)"));
    EXPECT_TRUE(log.Contains("parameter 'Pick' is a Trigger, not a Bool (SetBool)"));
    EXPECT_TRUE(log.Contains("parameter 'Speed' is a Float, not a Int (SetInteger)"));
    EXPECT_TRUE(log.Contains("state 'Fly' does not exist (Play)"));
    // One warning for each of the four calls, and none from the frame that ran after them. The
    // count is taken before the animator without a controller adds its own message.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);

    SceneObject& bare = engine.CreateObject("Bare");
    bare.AddComponent<Animator>().SetTrigger("Switch");
    EXPECT_TRUE(log.Contains("Animator on 'Bare' has no controller; SetTrigger(\"Switch\") ignored"));
}

TEST_F(AnimatorTest, DesignerEventsSetParametersByName) {
    const TypeInfo* type = TypeRegistry::Find("Animator");
    ASSERT_NE(type, nullptr);
    for (const char* operation : {"SetBool", "SetInteger", "SetFloat", "SetTrigger", "ResetTrigger", "Play"})
        EXPECT_NE(type->FindOperation(operation), nullptr) << operation;
    // The argument travels as a Value, and the operation found by name must unpack it into the
    // string SetTrigger takes. The state change on the next frame shows that the call reached this
    // animator.
    Value arguments[] = {std::string("Pick")};
    type->FindOperation("SetTrigger")->invoke(static_cast<Component*>(animator), arguments);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Pick");
}

TEST(AnimatorControllerTest, BrokenControllersAreReportedWithTheirPlace) {
    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
    struct Case {
        const char* file;
        const char* message;
    };
    // Each file breaks one rule and is otherwise kept as small as possible. The messages are
    // matched as parts of the full text, so only the first spells out the file. Indexes in them
    // count from 0: "states[1]" is the second state, the one that repeats the name.
    const Case cases[] = {
        {R"({"states": []})", "animators/Bad.json: 'states': expected an array of at least one state"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "'defaultState': no state 'B'"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]: a second state 'A'"},
        {R"({"states": [{"name": "A", "frames": ["none"]}]})", "states[0]: 'frames'[0]: sprite 'none'"},
        {R"({"states": [{"name": "A", "frameRate": 0}]})", "states[0]: 'frameRate': expected a number above 0"},
        {R"({"parameters": [{"name": "P", "type": "Vector"}], "states": [{"name": "A"}]})",
         "parameters[0]: 'type': expected Bool, Int, Float or Trigger"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "transitions[0]: 'to': no state 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A"}]})",
         "transitions[0]: a transition needs conditions or an 'exitTime'"},
        {R"({"parameters": [{"name": "T", "type": "Trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "T", "mode": "Greater", "threshold": 1}]}]})",
         "transitions[0].conditions[0]: mode Greater does not fit parameter 'T'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Q", "mode": "If"}]}]})",
         "transitions[0].conditions[0]: no parameter 'Q'"},
        {R"({"states": [{"name": "A", "speed": 2}]})", "states[0]: unknown key 'speed'"},
    };
    for (const Case& c : cases) {
        // Each case loads under the same name "Bad", so a new engine is used to keep an asset
        // library from answering with what it met in an earlier case.
        Engine fresh{folder.Config()};
        folder.Write("animators/Bad.json", c.file);
        auto loaded = fresh.Service<AssetLibrary>().Load<AnimatorController>("Bad");
        // ASSERT ends the test here, since a controller that loaded has no error message to look
        // at below.
        ASSERT_FALSE(loaded) << c.file;
        EXPECT_NE(loaded.Message().find(c.message), std::string::npos) << loaded.Message();
    }
}

}  // namespace
