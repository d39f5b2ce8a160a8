// Story cards: the first card fades in on the first frame, each tap after an
// animation fades the current card out and the next in, a tap during an
// animation only finishes it, and after the last card the next scene loads
// behind the mask. Also the bundled menu, story cards and first level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "game/GameController.h"
#include "game/GameSaveManager.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/TempDataFolder.h"
#include "utils/TransitionUI.h"
#include "utils/VeskSceneTransitionHelper.h"

using VeskUtils::VeskSceneTransitionHelper;

namespace {

// Steps the engine frame by frame and reads the alphas, indices and active scene that result.
// TransitionUITest writes a small project of its own, taps through PointerInput and records each
// scene activated after the story has loaded. BundledStoryTest runs the project in the data folder
// instead, from the menu's buttons through the cards to the level and back. Both step by 1/60 s,
// so 0.5 s is 30 frames and 0.25 s is 15; the frame counts in the tests follow from that and must
// change with the times in the JSON.
constexpr float kFrame = 1.0f / 60;
// TapArea's anchors run from 0 to 1 with no size delta, which stretches it over the whole canvas,
// so a tap here lands on it.
const engine::Vector2 kScreenMiddle{640, 360};

// Three cards, the last two one level down; cards fade in over 0.5 s and out
// over 0.25 s; the next scene is uncovered over 0.5 s.
constexpr const char* kStory = R"({"objects": [
  {"name": "Story", "components": [{"type": "Canvas"},
     {"type": "TransitionUI", "nextSceneName": "Level", "appearingTime": 0.5, "disapearingTime": 0.25, "nextAppearTime": 0.5}],
   "children": [
     {"name": "TapArea", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
     {"name": "Card1", "active": false, "components": [{"type": "UiGroup"}, {"type": "UiRect"}]},
     {"name": "Deck", "children": [
       {"name": "Card2", "active": false, "components": [{"type": "UiGroup"}, {"type": "UiRect"}]},
       {"name": "Card3", "active": false, "components": [{"type": "UiGroup"}, {"type": "UiRect"}]}]}]}]})";

// Its own fade times are 1 s, unlike the story's 0.25 s and 0.5 s, so the frame counts show whose
// times a change uses. The cover is no raycast target, which lets a tap reach the cards while the
// mask is up.
constexpr const char* kHelper = R"({"name": "VeskSceneTransitionHelper", "components": [
    {"type": "VeskSceneTransitionHelper", "maskUI": "VeskSceneTransitionHelper/Mask", "maskFadeInTime": 1, "maskFadeOutTime": 1}],
  "children": [{"name": "Mask", "active": false,
    "components": [{"type": "Canvas"}, {"type": "VeskFadingUI", "graphics": ["VeskSceneTransitionHelper/Mask/Cover"]}],
    "children": [{"name": "Cover", "components": [{"type": "UiRect"},
                                                    {"type": "Image", "color": "#000000", "raycastTarget": false}]}]}]})";

class TransitionUITest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("project.json", R"({"scenes": ["Story", "Level"]})");
        folder.Write("scenes/Story.json", kStory);
        folder.Write("scenes/Level.json", R"({"objects": [{"name": "Level"}]})");
        folder.Write("templates/VeskSceneTransitionHelper.json", kHelper);
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Story"));
        // Added after "Story" has loaded, so loaded lists later changes only.
        engine.activeSceneChanged.Add([this](const std::string&, engine::Scene& scene) { loaded.push_back(scene.Name()); });
        // Starts the first card's fade-in; each test therefore begins one frame into it.
        engine.RunFrame(kFrame);
        story = engine.FindObject("Story")->FindComponent<TransitionUI>();
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
    }
    // The tap reaches the cards in the next frame's input step.
    void Tap() {
        engine.Service<engine::PointerInput>().Tap(kScreenMiddle);
        engine.RunFrame(kFrame);
    }
    engine::SceneObject& Card(const char* name) const { return *engine.FindObject(name); }
    float Alpha(const char* name) const { return Card(name).FindComponent<engine::UiGroup>()->alpha; }
    // Includes cards that are still inactive, whose alpha must already read 0.
    std::vector<float> Alphas() const { return {Alpha("Card1"), Alpha("Card2"), Alpha("Card3")}; }
    float MaskAlpha() const {
        // Reads the first masked graphic, the black Cover: 1 hides the scene and 0 shows it.
        return VeskSceneTransitionHelper::Instance()->maskUI->graphics[0]->color.a;
    }

    testsupport::TempDataFolder folder;
    engine::LogCapture log;
    // Declared after folder, whose Config() it reads, and after log, which therefore exists while
    // the engine is built.
    engine::Engine engine{folder.Config()};
    TransitionUI* story = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(TransitionUITest, EachTapAfterAnAnimationShowsTheNextCardAndTheLastOneLeadsToTheNextScene) {
    ASSERT_EQ(story->contents.size(), 3u);
    EXPECT_EQ(story->contents[1]->Object().Name(), "Card2") << "hierarchy order";
    EXPECT_EQ(story->currentIndex, 0);
    EXPECT_TRUE(Card("Card1").ActiveSelf());
    EXPECT_FALSE(Card("Card2").ActiveSelf());
    // With the frame from SetUp this makes 31, just past the 30 of the 0.5 s fade-in.
    Run(30);
    EXPECT_EQ(Alphas(), (std::vector<float>{1, 0, 0})) << "the first card faded in";
    EXPECT_TRUE(story->isTweenComplete);

    for (int next = 1; next < 3; ++next) {
        SCOPED_TRACE(next);
        Tap();
        EXPECT_FALSE(story->isTweenComplete);
        EXPECT_TRUE(story->contents[static_cast<std::size_t>(next)]->Object().ActiveSelf());
        // The tap ran one frame, so 11 of the fade-out's 15 have passed: the old card is still
        // visible and the next has not begun.
        Run(10);
        EXPECT_GT(Alphas()[next - 1], 0) << "the current card fades out first";
        EXPECT_EQ(Alphas()[next], 0);
        // 46 frames since the tap, past the 15 for the fade-out plus 30 for the fade-in.
        Run(35);
        std::vector<float> shown{0, 0, 0};
        shown[static_cast<std::size_t>(next)] = 1;
        EXPECT_EQ(Alphas(), shown) << "then the next fades in";
        EXPECT_TRUE(story->isTweenComplete);
    }

    // The last card fades out, the mask covers over the fade-out time, and
    // the next scene is uncovered over nextAppearTime.
    Tap();
    // Starts at 1 for the frame that Tap() has just run.
    int frames = 1;
    auto runCounted = [&](int count) {
        Run(count);
        frames += count;
    };
    // 11 frames in, the card's 15-frame fade-out is still running.
    runCounted(10);
    EXPECT_GT(Alpha("Card3"), 0);
    // 21 frames in, the card is gone and the mask is partway through its own 15 frames.
    runCounted(10);
    ASSERT_TRUE(VeskSceneTransitionHelper::Instance()->IsInTransition()) << "covering once the card has faded out";
    EXPECT_LT(MaskAlpha(), 1);
    // Asks for the same change a second time while the first is under way; the helper logs this
    // and goes on with the first.
    Tap();
    ++frames;
    while (engine.ActiveScene().Name() != "Level" && frames < 120) runCounted(1);
    ASSERT_EQ(engine.ActiveScene().Name(), "Level");
    EXPECT_TRUE(log.Contains("VeskSceneTransitionHelper: already changing to 'Level'")) << "the tap during the cover";
    // 15 frames for the card and 15 for the mask make 30, and the rest goes to the handover and
    // the load. With the helper's own 1 s the mask alone would take 60.
    EXPECT_NEAR(frames, 33, 2) << "0.25 s for the card, 0.25 s for the mask, then the load";
    EXPECT_EQ(MaskAlpha(), 1);
    // Just past the 30 frames of nextAppearTime; a 1 s uncover would still show the mask here.
    Run(31);
    EXPECT_EQ(MaskAlpha(), 0) << "uncovered over nextAppearTime";
    // One more second, in which a second load caused by the extra tap would show up in the list.
    Run(60);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level"}) << "loaded once";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(TransitionUITest, ATapDuringAnAnimationFinishesItAtOnceAndTheNextTapShowsTheNextCard) {
    // Six frames with the one from SetUp, well inside the 30-frame fade-in.
    Run(5);
    Tap();
    EXPECT_EQ(Alphas(), (std::vector<float>{1, 0, 0})) << "the fade-in is finished, no card follows";
    EXPECT_EQ(story->currentIndex, 0);
    EXPECT_FALSE(Card("Card2").ActiveSelf());

    Tap();
    EXPECT_EQ(story->currentIndex, 1);
    // With the tap's own frame this is 6 of the fade-out's 15, so the next tap arrives before
    // Card2 has begun to appear. It has to complete both halves, not just the one that is running.
    Run(5);
    Tap();
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 1, 0})) << "both the fade-out and the fade-in are finished";
    EXPECT_EQ(story->currentIndex, 1);

    Tap();
    // 46 frames after the tap, one more than the 45 that a full change of cards takes.
    Run(45);
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(engine.ActiveScene().Name(), "Story");
}

TEST_F(TransitionUITest, ATapDuringTheLastFadeOutLoadsTheNextSceneAtOnce) {
    for (int card = 0; card < 3; ++card) {
        // The first tap of a pair finishes the running animation and the second starts the next.
        // In the first round they finish Card1's fade-in, begun in SetUp, and start the change to
        // Card2.
        Tap();
        Tap();
    }
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 1}));
    Tap();
    Tap();
    EXPECT_EQ(Alpha("Card3"), 0);
    EXPECT_TRUE(VeskSceneTransitionHelper::Instance()->IsInTransition());
    // Ample room for the cover and the load, which take about 18 frames in the test above.
    Run(70);
    EXPECT_EQ(engine.ActiveScene().Name(), "Level");
}

// The bundled content: new game on the menu, the three story cards, the
// first level; back on the menu, continue returns to the saved level.
class BundledStoryTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(engine.LoadProject());
        const engine::Project& project = engine.GetProject();
        // Checks the names first, so a scene missing from project.json is reported by name and not
        // as a change that never arrives.
        for (const char* scene : {"MenuScene", "TransitionScene", "StoryCards", "Level_1_1"})
            ASSERT_TRUE(project.HasScene(scene)) << "project.json lists " << scene;
        // The menu's buttons call the controller and the helper kept across loads.
        for (const char* kept : {"GameController", "VeskSceneTransitionHelper"})
            ASSERT_NE(std::find(project.keptTemplates.begin(), project.keptTemplates.end(), kept),
                      project.keptTemplates.end())
                << "project.json keeps " << kept;
        // The fixture makes the kept objects itself, before the first scene is loaded.
        for (const std::string& name : engine.GetProject().keptTemplates) {
            auto found = engine.Service<engine::TemplateLibrary>().Load(name);
            ASSERT_TRUE(found) << found.Message();
            (*found)->Instantiate()->KeepAcrossLoads();
        }
        ASSERT_TRUE(engine.LoadScene(engine.GetProject().firstScene));
        engine.RunFrame(kFrame);
    }

    void Click(const char* button) {
        // Searches the active scene from its root "Menu", so this works only while the menu is
        // active.
        engine::SceneObject* object = engine.ActiveScene().Find(std::string("Menu/") + button);
        ASSERT_NE(object, nullptr) << button;
        object->FindComponent<engine::Button>()->Click();
    }
    void TapScreen() {
        engine.Service<engine::PointerInput>().Tap(kScreenMiddle);
        engine.RunFrame(kFrame);
    }
    // Runs until `scene` is active and its first frame has run.
    void RunUntil(const std::string& scene, int maxFrames = 600) {
        // The limit of 600 frames, 10 s, turns a change that never comes into a failure instead of
        // an endless loop.
        for (int i = 0; i < maxFrames && engine.ActiveScene().Name() != scene; ++i) engine.RunFrame(kFrame);
        ASSERT_EQ(engine.ActiveScene().Name(), scene);
        engine.RunFrame(kFrame);
    }
    void RunSeconds(float seconds) {
        // The product is truncated to whole frames: 2.5 s gives 150.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.RunFrame(kFrame);
    }

    // Reads the content from the source tree but saves into the temporary folder, so a run leaves
    // no save among the bundled files.
    engine::Engine engine{{std::filesystem::path(TAPQUEST_SOURCE_DIR) / "data", folder.root / "save"}};
    engine::LogCapture log;
};

TEST_F(BundledStoryTest, NewGamePlaysTheThreeCardsBeforeTheFirstLevelAndContinueReturnsThere) {
    ASSERT_EQ(engine.ActiveScene().Name(), "MenuScene");
    ASSERT_TRUE(VeskSceneTransitionHelper::Instance());
    EXPECT_TRUE(VeskSceneTransitionHelper::Instance()->useTransitionScene);
    const std::string transitionScene = VeskSceneTransitionHelper::Instance()->transitionSceneName;

    Click("NewGame");
    // The bundled helper goes through a scene in between, so that one is awaited before the cards.
    RunUntil(transitionScene);
    RunUntil("StoryCards");
    TransitionUI* story = engine.FindInScenes<TransitionUI>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->contents.size(), 3u);
    for (int card = 0; card < 3; ++card) {
        RunSeconds(2.5f);  // the current card out, the next in
        EXPECT_EQ(story->currentIndex, card);
        EXPECT_FLOAT_EQ(story->contents[static_cast<std::size_t>(card)]->alpha, 1);
        // After the third card this tap leaves the story, so the pointer is not used past the
        // loop.
        TapScreen();
    }
    RunUntil("Level_1_1");
    // Lets the mask finish uncovering; a change asked for during a transition would be refused.
    RunSeconds(1);
    EXPECT_FALSE(VeskSceneTransitionHelper::Instance()->IsInTransition());

    // Back to the menu as the gameplay screen does it: save, then change.
    GameController::Instance->SaveGame();
    VeskSceneTransitionHelper::Instance()->StartLoadingScene("MenuScene");
    RunUntil("MenuScene");
    RunSeconds(1);
    Click("Continue");
    RunUntil("Level_1_1");
    // The log has captured since the fixture was built, so loading the project and its templates
    // counts too.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
