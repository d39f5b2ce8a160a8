// The draggable icon of the inventory bar, driven through the pointer
// service as a finger drives it: it follows a drag, hands sideways drags to
// its scroll view, turns Placing outside its panel, and goes back into its
// button unless the drop placed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/PointerInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "mechanisms/DraggableButton.h"
#include "tests/engine/render/RenderTestSupport.h"

using engine::Vector2;
using Status = DraggableButton::Status;

namespace {

// A 600 x 300 panel at the bottom-left; in it a 200 x 100 bar that scrolls a
// wide row; the icon sits in a slot of the row at (50, 50).
const char* kScene = R"([{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
  {"name": "Panel", "components": [
    {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [600, 300]}],
   "children": [
    {"name": "Bar", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100]},
      {"type": "Image", "color": [0, 0, 0, 0.5]},
      {"type": "ScrollView", "content": "HUD/Panel/Bar/Row"}], "children": [
      {"name": "Row", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [800, 100]}],
       "children": [
        {"name": "Slot", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "anchoredPosition": [50, 50], "sizeDelta": [60, 60]}],
         "children": [
          {"name": "Icon", "components": [{"type": "UiRect", "sizeDelta": [60, 60]}, {"type": "Image"},
            {"type": "DraggableButton", "uiPanelRef": "HUD/Panel", "imageRef": "HUD/Panel/Bar/Row/Slot/Icon"}]}]}]}]}]}]}])";

// Loads kScene into a fresh engine for each test and records the icon's drag callbacks in `calls`.
// One frame runs before the icon is looked up, so the tests begin on a scene that has already been
// through a frame.
class DraggableButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Scene(kScene);
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Test"));
        engine.RunFrame(kFrame);
        icon = engine.FindObject("Icon")->FindComponent<DraggableButton>();
        icon->onBeginDrag.Add([this](const engine::PointerEvent&) { calls.push_back("begin"); });
        icon->onMoving.Add([this](const engine::PointerEvent&) { calls.push_back("moving"); });
        icon->onEndDrag.Add([this](const engine::PointerEvent&) {
            // The number is the status read during the callback: 1 is Moving, 2 is Placing.
            // Reading it after the release would only show the state the release left behind.
            calls.push_back("end:" + std::to_string(static_cast<int>(icon->status)));
        });
    }
    // Press at `from`, move through `path` a frame each, release at the last point.
    void Drag(Vector2 from, const std::vector<Vector2>& path) {
        // Each pointer event gets a frame of its own, so press, moves and release are handled one
        // at a time. `path` must hold at least one point, because the release reads path.back().
        pointer.Press(from);
        engine.RunFrame(kFrame);
        for (Vector2 at : path) {
            pointer.Move(at);
            engine.RunFrame(kFrame);
        }
        pointer.Release(path.back());
        engine.RunFrame(kFrame);
    }
    Vector2 IconAt() const {
        engine::Vector3 p = icon->GetTransform().Position();
        return {p.x, p.y};
    }
    Vector2 RowAt() const {
        engine::Vector3 p = engine.FindObject("Row")->GetTransform().Position();
        return {p.x, p.y};
    }

    static constexpr float kFrame = 1.0f / 60;
    // The order of these members matters: the engine is built from folder.Config(), and the
    // pointer reference is fetched from the engine, so neither can be declared ahead of what it
    // uses.
    rendertest::PresentationFolder folder;
    engine::Engine engine{folder.Config()};
    engine::PointerInput& pointer = engine.Service<engine::PointerInput>();
    DraggableButton* icon = nullptr;
    std::vector<std::string> calls;
};

TEST_F(DraggableButtonTest, FollowsAnUpwardDragAndGoesBackIntoItsButtonOnRelease) {
    pointer.Press({50, 50});
    engine.RunFrame(kFrame);
    // This move is 2 sideways and 30 up, so it counts as vertical and the icon takes the drag
    // itself.
    pointer.Move({52, 80});
    engine.RunFrame(kFrame);
    EXPECT_EQ(icon->status, Status::Moving);
    EXPECT_EQ(IconAt(), (Vector2{52, 80})) << "the icon sits under the finger";
    pointer.Move({60, 200});
    engine.RunFrame(kFrame);
    EXPECT_EQ(IconAt(), (Vector2{60, 200}));
    pointer.Release({60, 200});
    engine.RunFrame(kFrame);

    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "moving", "moving", "end:1"}))
        << "onEndDrag sees the state before the release changes it";
    EXPECT_EQ(icon->status, Status::Default);
    EXPECT_EQ(IconAt(), (Vector2{50, 50})) << "back at its slot";
}

TEST_F(DraggableButtonTest, ASidewaysDragScrollsTheBarAndLeavesTheIconAlone) {
    // The scene names no scroller for the icon, so the bar's scroll view has to be handed over
    // before the drag.
    icon->ScrollerRef(engine.FindObject("Bar")->FindComponent<engine::ScrollView>()->SelfRef<engine::ScrollView>());
    const Vector2 rowBefore = RowAt();
    // The finger goes from x 50 to 10 and only 2 up, a sideways drag of -40, which is the shift
    // expected of the row below.
    Drag({50, 50}, {{30, 52}, {10, 52}});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(icon->status, Status::Default);
    // The local position is relative to the slot. The slot travels with the row, so a world
    // position would change here even though the icon was left alone.
    EXPECT_EQ(icon->GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0})) << "still in its slot";
    EXPECT_FLOAT_EQ(RowAt().x, rowBefore.x - 40) << "the row followed the finger";
}

TEST_F(DraggableButtonTest, ASidewaysDragWithoutScrollerOrWithPassingOffIsHandledByTheIcon) {
    Drag({50, 50}, {{30, 52}, {20, 52}});
    EXPECT_TRUE(calls.empty()) << "no scroller: the passed-on drag is dropped";
    EXPECT_EQ(IconAt(), (Vector2{50, 50}));

    // With passing off, the icon keeps a sideways drag for itself. Both points lie inside the 600
    // x 300 panel, so it is still Moving at the release, hence end:1.
    icon->passHorizontalDragEvent = false;
    Drag({50, 50}, {{70, 52}, {90, 52}});
    EXPECT_EQ(calls.front(), "begin");
    EXPECT_EQ(calls.back(), "end:1");
}

TEST_F(DraggableButtonTest, LeavingThePanelStopsTheIconAndADropOffAnyTargetSendsItHome) {
    // The panel is 300 high, so y 200 is inside and 400 and 500 are outside. The move that crosses
    // the edge still reports moving, which gives two entries for three moves.
    Drag({50, 50}, {{50, 200}, {50, 400}, {50, 500}});
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "moving", "moving", "end:2"}))
        << "Placing after the finger left the panel; no moving events from then on";
    EXPECT_EQ(icon->status, Status::Default);
    EXPECT_EQ(IconAt(), (Vector2{50, 50}));
}

TEST_F(DraggableButtonTest, ADropThatPlacesTheIconKeepsItPlacedUntilTheNextDrag) {
    // onEndDrag runs before the release decides where the icon goes, so a listener that turns
    // Placing into Placed here keeps it from being sent home.
    icon->onEndDrag.Add([this](const engine::PointerEvent&) {
        if (icon->status == Status::Placing) icon->TransPlacingToPlaced();
    });
    Drag({50, 50}, {{50, 200}, {50, 400}});
    EXPECT_EQ(icon->status, Status::Placed);
    EXPECT_EQ(IconAt(), (Vector2{50, 200})) << "where it was when it left the panel";

    // The placed icon lies outside the bar's viewport, where the pointer
    // does not reach it; its next drag is handed to it directly.
    engine::PointerEvent next;
    // One hand-built event serves all three calls below. Its delta of 30 straight up makes it a
    // vertical drag.
    next.pressPosition = {50, 200};
    next.position = {50, 230};
    next.delta = {0, 30};
    icon->OnDragStarted(next);
    icon->OnDragMoved(next);
    // A drag that starts from Placed goes to Placing, not Moving, and stays there although y 230
    // is back inside the panel.
    EXPECT_EQ(icon->status, Status::Placing);
    EXPECT_EQ(IconAt(), (Vector2{50, 200})) << "a Placing icon does not move";
    // The listener added above runs again and finds Placing, so the icon ends up Placed a second
    // time.
    icon->OnDragEnded(next);
    EXPECT_EQ(icon->status, Status::Placed);
}

TEST_F(DraggableButtonTest, TransToDefaultAlsoMakesTheImageOpaqueWhite) {
    auto* image = engine.FindObject("Icon")->FindComponent<engine::Image>();
    // Red at 0.3 alpha differs from opaque white in both colour and alpha, so the check below
    // fails if either is left as it was.
    image->SetColor({1, 0, 0, 0.3f});
    icon->TransDefaultToMoving();
    // Moves the icon off its slot without any pointer event, so that the return to (50, 50) is the
    // work of TransToDefault alone.
    icon->GetTransform().SetLocalPosition({5, 5, 0});
    icon->TransToDefault();
    EXPECT_EQ(icon->status, Status::Default);
    EXPECT_EQ(image->color, engine::Color::White());
    EXPECT_EQ(IconAt(), (Vector2{50, 50}));
}

}  // namespace
