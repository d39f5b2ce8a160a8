// Buttons: the click listeners wired in the file and those added by code,
// interactable (the button's own flag and the canvas groups above it), the
// tint by state, and the input focus.
#include <gtest/gtest.h>

#include "engine/core/StateDump.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// The walkable ground of a level: counts the taps that reach the world.
class GroundTaps : public Component, public IPointerTapHandler {
public:
    void OnPointerTapped(const PointerEvent&) override { ++taps; }
    int taps = 0;
};

// On the 1280 by 720 screen the centred Panel covers x 340 to 940 and y 260 to 460, with Yes
// centred on (540, 360) and No on (740, 360). The pointer tests aim by these numbers, so moving or
// resizing an element here means changing their points too.
const char* kPanel = R"([
  {"name": "Counter", "components": [{"type": "TestRecorder", "label": "counter"}]},
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Ground", "components": [{"type": "BoxCollider2D", "size": [100, 100]}]},
  {"name": "Dialog", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "UiGroup"}, {"type": "UiRect", "sizeDelta": [600, 200]},
                                     {"type": "Image", "color": [0, 0, 0, 0.5]}], "children": [
      {"name": "Yes", "components": [
        {"type": "UiRect", "anchoredPosition": [-100, 0]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Counter", "component": "TestRecorder", "operation": "AddCount", "argument": 1}]}]},
      {"name": "No", "components": [
        {"type": "UiRect", "anchoredPosition": [100, 0]},
        {"type": "Image"},
        {"type": "Button", "disabledColor": [0.5, 0.5, 0.5, 0.25]}]}]}]}
])";

class ButtonTest : public ::testing::Test {
protected:
    // The frame run here lays the UI out at its end, so the buttons have their screen places
    // before a test taps them.
    void SetUp() override {
        folder.Scene(kPanel);
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Test"));
        engine.RunFrame(1.0f / 60);
    }
    // The name must be that of a loaded object with a Button, since both lookups are dereferenced
    // unchecked.
    Button& ButtonOf(const char* name) { return *engine.FindObject(name)->FindComponent<Button>(); }
    // Each click on Yes adds the wired argument, 1, to the Counter's recorder. No has no wired
    // call, so its clicks never show here.
    int FileWiredClicks() { return engine.FindObject("Counter")->FindComponent<TestRecorder>()->count; }

    // The engine is built from the folder's configuration and the UI system comes from the engine,
    // so these three must stay in this order.
    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
    UiSystem& ui = engine.Service<UiSystem>();
};

TEST_F(ButtonTest, ListenersAddedByCodeAreRemovedWithoutTouchingTheFilesCalls) {
    Button& yes = ButtonOf("Yes");
    int first = 0, second = 0;
    yes.onClick.AddListener([&] { ++first; });
    auto id = yes.onClick.AddListener([&] { ++second; });
    yes.Click();
    EXPECT_EQ(FileWiredClicks(), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    yes.onClick.RemoveListener(id);
    yes.Click();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    yes.onClick.RemoveAllListeners();
    yes.Click();
    // Three clicks in all, one before and two after the first removal, each made the wired call.
    // The code's first listener ran only for two of them.
    EXPECT_EQ(FileWiredClicks(), 3) << "the file's call stays";
    EXPECT_EQ(first, 2);
    // The count covers listeners added by code alone: it is zero although the file's call is still
    // wired.
    EXPECT_EQ(yes.onClick.ListenerCount(), 0u);
}

TEST_F(ButtonTest, ANonInteractableButtonIgnoresClicksAndShowsItsDisabledColour) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Each case blocks the click at another level: the button itself, a group on its parent, and
    // the object's active state. The lambdas look their objects up when run, because the scene is
    // loaded anew for each case.
    const Case cases[] = {
        {"own flag off", [this] { ButtonOf("Yes").SetInteractable(false); }},
        {"canvas group above not interactable",
         [this] { engine.FindObject("Panel")->FindComponent<UiGroup>()->interactable = false; }},
        {"object inactive", [this] { engine.FindObject("Yes")->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh copy of the scene
        c.make();
        ButtonOf("Yes").Click();
        EXPECT_EQ(FileWiredClicks(), 0) << c.what;
    }

    Button& no = ButtonOf("No");
    no.SetInteractable(false);
    engine.Service<Renderer>().Render();
    // No's Image sets no colour of its own and is drawn white once the button is interactable
    // again, so the colour seen here comes from disabledColor alone.
    EXPECT_EQ(engine.Service<Renderer>().Headless()->LastFrame().Find("No")->color, (Color{0.5f, 0.5f, 0.5f, 0.25f}));
    no.SetInteractable(true);
    engine.Service<Renderer>().Render();
    EXPECT_EQ(engine.Service<Renderer>().Headless()->LastFrame().Find("No")->color, Color::White());
}

TEST_F(ButtonTest, TheFocusMovesOverInteractableButtonsAndEnterPressesIt) {
    Button& yes = ButtonOf("Yes");
    Button& no = ButtonOf("No");
    yes.Select();
    EXPECT_TRUE(yes.IsSelected());
    EXPECT_FALSE(no.IsSelected());
    ui.SubmitSelected();
    EXPECT_EQ(FileWiredClicks(), 1);

    // The scene has two buttons, so one step from Yes gives No and the next step comes back to
    // Yes.
    ui.MoveSelection(1);
    EXPECT_TRUE(no.IsSelected());
    EXPECT_EQ(DumpState(engine)["uiSelected"], "Dialog/Panel/No") << "the dump shows the focus";
    ui.MoveSelection(1);
    EXPECT_TRUE(yes.IsSelected()) << "wraps around";

    no.SetInteractable(false);
    // Stepping back from Yes would reach No first. With No passed over, the search comes round to
    // Yes itself, and the focus stays instead of being lost.
    ui.MoveSelection(-1);
    EXPECT_TRUE(yes.IsSelected()) << "skips the button that takes no input";

    engine.FindObject("Yes")->SetActive(false);
    // No frame runs in between: the focus must be gone as soon as the object is inactive.
    EXPECT_EQ(ui.Selected(), nullptr) << "a hidden button loses the focus";
}

TEST_F(ButtonTest, TapsOnTheUiReachItsButtonsAndNeverTheWorldBehind) {
    auto& ground = engine.FindObject("Ground")->AddComponent<GroundTaps>();
    PointerInput& pointer = engine.Service<PointerInput>();
    auto tap = [&](Vector2 at) {
        pointer.Tap(at);
        engine.RunFrame(1.0f / 60);
    };
    tap({540, 360});  // on Yes
    EXPECT_EQ(FileWiredClicks(), 1);
    // This point is 60 above the Panel's centre, within its half height of 100, so the Panel's own
    // Image takes the tap.
    tap({640, 420});  // on the panel's background, beside the buttons
    tap({740, 360});  // on No, which has no listener
    EXPECT_EQ(FileWiredClicks(), 1);
    EXPECT_EQ(ground.taps, 0) << "the UI keeps its taps";
    // x 100 lies left of the Panel's edge at 340, so no UI element is hit and the ground behind
    // gets its first tap.
    tap({100, 100});
    EXPECT_EQ(ground.taps, 1);

    // The flag on the Panel's group also covers the buttons below it: the same tap on Yes now
    // makes no click and goes on to the ground.
    engine.FindObject("Panel")->FindComponent<UiGroup>()->blocksRaycasts = false;
    tap({540, 360});
    EXPECT_EQ(FileWiredClicks(), 1);
    EXPECT_EQ(ground.taps, 2) << "a group that blocks no raycasts lets taps through";
}

TEST_F(ButtonTest, APressSelectsTheButtonAndShowsItPressedUntilTheRelease) {
    Button& yes = ButtonOf("Yes");
    PointerInput& pointer = engine.Service<PointerInput>();
    pointer.Press({540, 360});
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(yes.TargetGraphic()->tint, yes.pressedColor);
    // The focus moves on the press, before any release or click.
    EXPECT_TRUE(yes.IsSelected());
    // The release point is below the Panel, whose lower edge is at y 260. The button keeps the
    // focus it took on the press, hence the selected tint afterwards and not the normal one.
    pointer.Release({900, 100});
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(yes.TargetGraphic()->tint, yes.selectedColor);
    EXPECT_EQ(FileWiredClicks(), 0) << "released elsewhere: no click";
}

}  // namespace
