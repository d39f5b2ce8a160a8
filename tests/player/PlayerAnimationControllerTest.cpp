// The player's look: animator parameters from the character's events, the
// mirrored graphics, the appearance phases, and the animator asset itself.
#include "player/PlayerAnimationController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "interaction/PickableOnHand.h"
#include "tests/player/PlayerTestSupport.h"

using playertest::PlayerTest;

namespace {

// Drives a real PlayerCharacter and reads what its look component made of the events: which
// animator triggers are set, the scale of the graphics object, and which phase objects are active.
// Calls go to the character or to the component, and a frame is run wherever the effect is not
// immediate. The fixture's own controller leaves triggers set for reading, while the last test
// loads the shipped controller asset and checks it against the component's time constants.
const char* const kTriggers[] = {"Hold", "Pick", "Reach", "Refuse", "Put", "Destroy"};

class PlayerAnimationControllerTest : public PlayerTest {
protected:
    // The player gets graphics (scaled 2 x 3), three phase objects and an
    // animator whose controller has the parameters and no transitions, so
    // set triggers stay set for the test to read.
    void SetUp() override {
        PlayerTest::SetUp();
        StartLevel();
        engine::SceneObject& graphics = engine.CreateObject("Graphics", &player->Object());
        graphics.GetTransform().SetLocalScale({2, 3, 1});
        // The phases hang under the graphics, with phase 0 active, which is the state each test
        // starts from.
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& phase = engine.CreateObject("Phase" + std::to_string(i), &graphics);
            phase.SetActive(i == 0);
            phases.push_back(phase.SelfRef());
        }
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->parameters.push_back({"IsWalking", engine::AnimatorParameterType::Bool, 0});
        for (const char* trigger : kTriggers)
            controller->parameters.push_back({trigger, engine::AnimatorParameterType::Trigger, 0});
        controller->states.push_back({"Idle", {}, 12, true});
        animator = &player->Object().AddComponent<engine::Animator>();
        animator->controller = controller;

        // StartLevel has already run a frame, so the player is live. It is switched off while the
        // component is added and its references are filled, so that the component comes up with
        // the animator, the graphics and the phases in place.
        player->Object().SetActive(false);
        look = &player->Object().AddComponent<PlayerAnimationController>();
        look->animatorRef = animator->SelfRef<engine::Animator>();
        look->graphcRoot = graphics.TransformRef();
        look->phaseSprites = phases;
        player->Object().SetActive(true);
        RunFrames(1);
    }
    // The result follows the order of kTriggers, not the order in which the triggers were set, so
    // an expected list of several names has to use that order.
    std::vector<std::string> SetTriggers() const {
        std::vector<std::string> set;
        for (const char* trigger : kTriggers)
            if (animator->IsTriggerSet(trigger)) set.push_back(trigger);
        return set;
    }
    // Needed between cases because nothing in this controller consumes a trigger; one set earlier
    // would show up in the next result.
    void ResetTriggers() {
        for (const char* trigger : kTriggers) animator->ResetTrigger(trigger);
    }
    PickableOnHand& NewHeldObject() {
        engine::SceneObject& object = engine.CreateObject("Cup");
        return object.AddComponent<PickableOnHand>();
    }
    engine::Vector3 GraphicsScale() const { return look->graphcRoot->LocalScale(); }
    // Reads each phase's own flag, so the state of its parents does not enter the result.
    std::vector<bool> ActivePhases() const {
        std::vector<bool> active;
        for (const auto& phase : phases) active.push_back(phase->ActiveSelf());
        return active;
    }

    engine::Animator* animator = nullptr;
    PlayerAnimationController* look = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> phases;
};

TEST_F(PlayerAnimationControllerTest, ActionsSetTheirTriggers) {
    struct Case {
        const char* name;
        bool holding;
        std::function<void(PlayerCharacter&, PickableOnHand&)> act;
        std::vector<std::string> expected;
    };
    // Where holding is true the cup is in the hand before the action. An empty expected list means
    // that the action must leave all six triggers unset.
    const Case cases[] = {
        {"interact", false, [](PlayerCharacter& p, PickableOnHand&) { p.Interact(false); }, {"Pick"}},
        {"interact up reaches, never picks", false, [](PlayerCharacter& p, PickableOnHand&) { p.Interact(true); }, {"Reach"}},
        {"refuse", false, [](PlayerCharacter& p, PickableOnHand&) { p.Refuse(); }, {"Refuse"}},
        {"refuse while holding sets nothing", true, [](PlayerCharacter& p, PickableOnHand&) { p.Refuse(); }, {}},
        {"the hand takes an object", false,
         [](PlayerCharacter& p, PickableOnHand& cup) { p.OnHandObject(cup.SelfRef<PickableOnHand>()); }, {"Hold"}},
        {"emptying the hand sets nothing", true, [](PlayerCharacter& p, PickableOnHand&) { p.OnHandObject({}); }, {}},
        {"put down", true, [](PlayerCharacter& p, PickableOnHand&) { p.DropOnHandObject(); }, {"Put"}},
        {"throw away", true, [](PlayerCharacter& p, PickableOnHand&) { p.DestroyOnHandObject(); }, {"Destroy"}},
    };
    for (const Case& c : cases) {
        PickableOnHand& cup = NewHeldObject();
        // Taking the cup sets Hold itself, which is why the triggers are reset after this step and
        // before the action.
        if (c.holding) player->OnHandObject(cup.SelfRef<PickableOnHand>());
        // An interaction locks control for 1.4 s but just 0.5 s pass between rows, so the lock
        // left by the row before is lifted by hand.
        player->Controllable(true);
        ResetTriggers();
        c.act(*player, cup);
        EXPECT_EQ(SetTriggers(), c.expected) << c.name;
        // Empties the hand for the next row. The half second after it gives a dropped or thrown
        // cup time to finish its movement.
        player->OnHandObject({});
        RunSeconds(0.5);
    }
}

TEST_F(PlayerAnimationControllerTest, IsWalkingFollowsTheWalk) {
    // From x -4 to -2 is 2 units at speed 2, so about one second: the walk is under way after 3
    // frames and over well within the next 2 seconds.
    player->TryMoveToLocation({-2, 0, 0});
    RunFrames(3);
    EXPECT_TRUE(animator->GetBool("IsWalking"));
    RunSeconds(2);
    EXPECT_FALSE(animator->GetBool("IsWalking"));
}

TEST_F(PlayerAnimationControllerTest, GraphicsMirrorToTheFacingOnTheNextFrameKeepingTheirSize) {
    EXPECT_EQ(GraphicsScale(), (engine::Vector3{2, 3, 1}));
    // The call alone does not touch the scale; the next frame applies it. Facing left is the
    // unmirrored look, so facing right turns x from 2 to -2.
    player->FaceRight(true);
    EXPECT_EQ(GraphicsScale(), (engine::Vector3{2, 3, 1}));
    RunFrames(1);
    EXPECT_EQ(GraphicsScale(), (engine::Vector3{-2, 3, 1}));

    int completed = 0;
    // The target is one size for all axes, so 2 x 3 x 1 becomes 1.5 x 1.5 x 1.5 after 30 frames.
    // The sign of x stays with the facing, which gives -1.5 here.
    look->LerpScale(1.5f, 0.5f, [&] { ++completed; });
    RunSeconds(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(GraphicsScale(), (engine::Vector3{-1.5f, 1.5f, 1.5f}));

    // Turning back must flip the sign of the new size, giving 1.5, and not bring back the 2 x 3 of
    // the start.
    player->FaceRight(false);
    RunFrames(1);
    EXPECT_EQ(GraphicsScale(), (engine::Vector3{1.5f, 1.5f, 1.5f}));
}

TEST_F(PlayerAnimationControllerTest, PhaseChangeWithoutAnimationSwitchesAtOnce) {
    // With phase 0 off no phase is active, so this also covers a change that has no earlier phase
    // to replace. No frame is run before the checks because the switch happens inside the call.
    phases[0]->SetActive(false);
    look->ChangeToPhase(2);
    EXPECT_EQ(ActivePhases(), (std::vector<bool>{false, false, true}));
    look->ChangeToPhase(1, false);
    EXPECT_EQ(ActivePhases(), (std::vector<bool>{false, true, false}));

    engine::LogCapture log;
    // Valid indices are 0 to 2. The first one past the end logs a single error and leaves phase 1
    // showing.
    look->ChangeToPhase(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(ActivePhases(), (std::vector<bool>{false, true, false}));
}

TEST_F(PlayerAnimationControllerTest, AnimatedPhaseChangeFlashesThenSettles) {
    // Two flashes over 1 s: a switch every 0.25 s (15 frames), the last 0.5 s later.
    look->changeSpriteAnimationFlashCount = 2;
    look->changeSpriteAnimationTime = 1;
    // Two flashes have four halves, so 1 s / 4 = 0.25 s each. The new phase shows from frame 15,
    // the old from 30, the new from 45, the old from 60, and the new one for good from 90.
    look->ChangeToPhase(1, true);
    const std::vector<bool> from{true, false, false}, to{false, true, false};
    // The keys sit on both sides of a switch where timing matters most, such as 14 and 15 or 89
    // and 90, so a switch one frame early or late there fails. Frame 120 checks that the flashing
    // has ended.
    const std::map<int, std::vector<bool>> timeline = {{14, from}, {15, to}, {29, to}, {30, from}, {45, to},
                                                       {60, from}, {89, from}, {90, to}, {120, to}};
    for (int frame = 1; frame <= 120; ++frame) {
        RunFrames(1);
        if (auto expected = timeline.find(frame); expected != timeline.end()) {
            EXPECT_EQ(ActivePhases(), expected->second) << "frame " << frame;
        }
    }
}

// The shipped animator: every parameter the controller sets, and action
// states that last as long as the character's control lock.
TEST(PlayerAnimatorAssetTest, DefinesTheParametersAndTheActionLengths) {
    // Points the engine at the data folder of the source tree, so the asset under test is the
    // shipped one and not something a fixture wrote.
    engine::Engine engine({std::filesystem::path(TAPQUEST_SOURCE_DIR) / "data", std::filesystem::temp_directory_path()});
    auto loaded = engine.Service<engine::AssetLibrary>().Load<engine::AnimatorController>("Player");
    ASSERT_TRUE(loaded) << loaded.Message();
    const engine::AnimatorController& controller = **loaded;

    const int walking = controller.FindParameter("IsWalking");
    // A missing name gives a negative index, so the test has to stop here before the index is cast
    // to an unsigned type and used.
    ASSERT_GE(walking, 0);
    EXPECT_EQ(controller.parameters[static_cast<std::size_t>(walking)].type, engine::AnimatorParameterType::Bool);
    // Each name must exist both as a trigger and as a state. A length of 0 skips the length check,
    // as for Hold; the others come from the component's constants, so changing a constant without
    // the asset fails.
    const std::map<std::string, float> actions = {
        {"Hold", 0}, {"Pick", PlayerAnimationController::InteractAnimationTime},
        {"Reach", PlayerAnimationController::InteractAnimationTime},
        {"Refuse", PlayerAnimationController::RefuseAnimationTime}, {"Put", PlayerAnimationController::PutAnimationTime},
        {"Destroy", PlayerAnimationController::DestroyAnimationTime}};
    for (const auto& [trigger, length] : actions) {
        const int parameter = controller.FindParameter(trigger);
        ASSERT_GE(parameter, 0) << trigger;
        EXPECT_EQ(controller.parameters[static_cast<std::size_t>(parameter)].type,
                  engine::AnimatorParameterType::Trigger)
            << trigger;
        const int state = controller.FindState(trigger);
        ASSERT_GE(state, 0) << trigger;
        if (length > 0) {
            EXPECT_NEAR(controller.states[static_cast<std::size_t>(state)].Length(), length, 1e-4) << trigger;
        }
    }

    // Driven: a pick plays for its length, then the character idles again.
    engine::SceneObject& body = engine.CreateObject("Body");
    body.AddComponent<engine::SpriteRenderer>();
    auto& animator = body.AddComponent<engine::Animator>();
    animator.controller = *loaded;
    animator.SetTrigger("Pick");
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_EQ(animator.CurrentStateName(), "Pick");
    // Here the transition into the state uses up the trigger, unlike in the fixture's controller,
    // which has no transitions.
    EXPECT_FALSE(animator.IsTriggerSet("Pick"));
    // 84 frames are 1.4 s; with the 3 before them 1.45 s have passed since the trigger was set,
    // enough for the pick to end and Idle to return.
    for (int i = 0; i < 84; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

}  // namespace
