// The two-option dialog and the tip box: the dialog's sides, its focus and
// answers that belong only to the question being asked; the tip box's
// frames, passes and hiding.
#include "ui/TwoOptionPanel.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "ui/TipBox.h"

namespace {

// The panel component sits on "Dialog", outside the "Panel" it opens and closes, so it stays
// active while the dialog is closed. Each side has its Text and Button on one object. Only the
// left button has a call wired in the file, and the tip box names its own object as its content.
const char* kScene = R"([
  {"name": "Dialog", "components": [{"type": "Canvas"},
    {"type": "TwoOptionPanel", "leftButtonRef": "Dialog/Panel/Left", "rightButtonRef": "Dialog/Panel/Right",
     "leftTextRef": "Dialog/Panel/Left", "rightTextRef": "Dialog/Panel/Right", "mainTextRef": "Dialog/Panel/Question",
     "panelRef": "Dialog/Panel"}],
   "children": [{"name": "Panel", "active": false, "children": [
     {"name": "Question", "components": [{"type": "UiRect"}, {"type": "Text"}]},
     {"name": "Left", "components": [{"type": "UiRect"}, {"type": "Text"}, {"type": "Button", "onClick": [
       {"target": "Dialog", "component": "SceneObject", "operation": "Log", "argument": "wired left"}]}]},
     {"name": "Right", "components": [{"type": "UiRect"}, {"type": "Text"}, {"type": "Button"}]}]}]},
  {"name": "Tip", "components": [{"type": "SpriteRenderer"},
    {"type": "TipBox", "contentSpriteRef": "Tip", "animationSpriteInterval": 0.5, "repeatCount": 3}]}
])";

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Scene(kScene);
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Test"));
        // Added after the scene has loaded, so the log holds only what the test itself causes and
        // can be compared as a whole.
        sink = engine::Log::AddSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override { engine::Log::RemoveSink(sink); }
    // Does not check for a missing object or component, so the path must name an object that has a
    // Button.
    engine::Button& ButtonAt(const char* path) { return *engine.FindObject(path)->FindComponent<engine::Button>(); }
    std::string TextAt(const char* path) { return engine.FindObject(path)->FindComponent<engine::Text>()->text; }

    // The folder is declared before the engine, which reads its configuration from it and is
    // destroyed first.
    rendertest::PresentationFolder folder;
    engine::Engine engine{folder.Config()};
    std::vector<std::string> log;
    int sink = 0;
};

TEST_F(DialogTest, AQuestionShowsItsTextsAndOnlyItsOwnAnswersFire) {
    TwoOptionPanel& panel = *TwoOptionPanel::Instance.Get();
    std::vector<std::string> answers;
    // The first question is left unanswered on purpose; the second one has to replace its texts,
    // its answers and its focus.
    panel.StartOptionPanel("No", [&] { answers.push_back("old no"); }, "Yes", [&] { answers.push_back("old yes"); },
                           "Leave?", false);
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_TRUE(ButtonAt("Right").IsSelected()) << "the right side is the default";
    // The last argument chooses the focused side: true selects the left button, false the right
    // one, as the question before showed.
    panel.StartOptionPanel("Stay", [&] { answers.push_back("no"); }, "Go", [&] { answers.push_back("yes"); },
                           "Really leave?", true);
    EXPECT_EQ(TextAt("Question"), "Really leave?");
    EXPECT_EQ(TextAt("Left"), "Stay");
    EXPECT_EQ(TextAt("Right"), "Go");
    EXPECT_TRUE(ButtonAt("Left").IsSelected());

    // Both buttons can be clicked in turn because an answer leaves the dialog open. Closing it is
    // up to the answers or the caller.
    ButtonAt("Left").Click();
    ButtonAt("Right").Click();
    EXPECT_EQ(answers, (std::vector<std::string>{"no", "yes"})) << "the first question's answers are gone";
    EXPECT_EQ(log, (std::vector<std::string>{"wired left"})) << "calls wired in the file stay";
    EXPECT_TRUE(panel.IsOpen()) << "the dialog does not close itself";
    panel.ClosePanel();
    EXPECT_FALSE(panel.IsOpen());
}

TEST_F(DialogTest, ASideWithNeitherTextNorActionIsHidden) {
    TwoOptionPanel& panel = *TwoOptionPanel::Instance.Get();
    // The left side gets an empty text and a null action, and only the two together hide it.
    panel.StartOptionPanel("", nullptr, "OK", [] {}, "Done.", false);
    EXPECT_FALSE(engine.FindObject("Left")->ActiveSelf());
    EXPECT_TRUE(engine.FindObject("Right")->ActiveSelf());
    // An empty lambda is still an action, unlike nullptr. The same call shows that a side hidden
    // by the previous question comes back.
    panel.StartOptionPanel("", [] {}, "OK", [] {}, "Done.", false);
    EXPECT_TRUE(engine.FindObject("Left")->ActiveSelf()) << "an action alone keeps the side";
}

TEST_F(DialogTest, TheTipBoxPlaysItsFramesRepeatCountTimesThenHidesAndCallsBack) {
    TipBox& tip = *engine.FindObject("Tip")->FindComponent<TipBox>();
    auto* renderer = engine.FindObject("Tip")->FindComponent<engine::SpriteRenderer>();
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    // The names have one letter each, so the string built below reads as the sequence of frames.
    for (const char* name : {"a", "b", "c"}) {
        frames.push_back(std::make_shared<engine::Sprite>());
        frames.back()->name = name;
    }
    // Set after loading but before the first frame runs, so the animation uses these sprites from
    // its start.
    tip.animationSprites = frames;
    std::string shown;
    int frame = 0;
    // Ends when the box hides itself or after 300 frames, so the counter is the time the box was
    // visible, in sixtieths of a second.
    for (; frame < 300 && engine.FindObject("Tip")->ActiveSelf(); ++frame) {
        engine.RunFrame(1.0f / 60);
        // Adds a letter only when the sprite changes, since each one stays for about 30 frames.
        if (renderer->sprite && (shown.empty() || shown.back() != renderer->sprite->name[0]))
            shown += renderer->sprite->name;
    }
    EXPECT_EQ(shown, "abcabcabca") << "three passes; the hiding tick moves on to frame 0";
    // Three sprites times three passes make nine ticks, and 9 x 0.5 s = 4.5 s or 270 frames. The
    // tolerance of 0.05 s allows three frames either way.
    EXPECT_NEAR(frame / 60.0, 4.5, 0.05) << "the ninth tick of 0.5 s hides it";
    EXPECT_FALSE(tip.IsPlaying());

    int completed = 0;
    tip.Show([&] { ++completed; });
    EXPECT_TRUE(engine.FindObject("Tip")->ActiveSelf());
    // Half a second is well inside the 4.5 seconds of a full play, so the box is hidden in the
    // middle of it.
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60);
    engine.FindObject("Tip")->SetActive(false);
    EXPECT_FALSE(tip.IsPlaying()) << "hidden by someone else, the box stops its animation";
    // Five seconds are longer than a full play; a callback that was only delayed would have come
    // by now.
    for (int i = 0; i < 300; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_EQ(completed, 0);

    tip.Show([&] { ++completed; });
    for (int i = 0; i < 300; ++i) engine.RunFrame(1.0f / 60);
    // Exactly one call: the callback of the interrupted play was dropped and is not made up for by
    // the next one.
    EXPECT_EQ(completed, 1);
}

TEST_F(DialogTest, ATipBoxWithoutFramesStillHidesAfterRepeatCountTicks) {
    TipBox& tip = *engine.FindObject("Tip")->FindComponent<TipBox>();
    int frame = 0;
    for (; frame < 300 && engine.FindObject("Tip")->ActiveSelf(); ++frame) engine.RunFrame(1.0f / 60);
    EXPECT_EQ(tip.imageCount, 1);
    EXPECT_NEAR(frame / 60.0, 1.5, 0.05) << "three ticks of 0.5 s";
}

}  // namespace
