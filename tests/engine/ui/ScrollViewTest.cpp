// A bar of buttons in a row (horizontal layout) inside a scroll view: the
// row's placement, drags forwarded to the scroll view, the content's limits,
// and the clipping of what lies outside the viewport.
#include <gtest/gtest.h>

#include "engine/input/PointerInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalBox.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// A 300 x 100 viewport at the bottom-left; its content grows with five 80-wide items.
const char* kBar = R"([{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
  {"name": "Bar", "components": [
    {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 100]},
    {"type": "Image", "color": [0, 0, 0, 0.5]},
    {"type": "ScrollView", "content": "HUD/Bar/Row"}], "children": [
    {"name": "Row", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]},
      {"type": "HorizontalBox", "paddingLeft": 10, "paddingRight": 10, "spacing": 5,
       "childAlignment": "MiddleLeft", "fitWidthToContent": true}], "children": [
      {"name": "A", "components": [{"type": "UiRect", "sizeDelta": [80, 60]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "B", "components": [{"type": "UiRect", "sizeDelta": [80, 60]}, {"type": "Image"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "UiRect", "sizeDelta": [80, 60]}, {"type": "Image"}]},
      {"name": "C", "components": [{"type": "UiRect", "sizeDelta": [80, 80]}, {"type": "Image"}]},
      {"name": "D", "components": [{"type": "UiRect", "sizeDelta": [80, 60]}, {"type": "Image"}]},
      {"name": "E", "components": [{"type": "UiRect", "sizeDelta": [80, 60]}, {"type": "Image"}]}]}]}]}])";

// Loads the bar afresh for each test. The tests then change objects, send pointer input or call
// the scroll view directly, and read the resulting places through RectOf.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Scene(kBar);
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Test"));
        // One frame runs before the test begins, so the components have started and the row has
        // its first layout.
        engine.RunFrame(1.0f / 60);
    }
    // Brings the layout up to date first, so a test can read a rect right after SetActive or a
    // scroll without running a frame. The name must be that of an object with a UiRect, as nothing
    // here checks for null.
    Rect RectOf(const char* name) {
        ui.UpdateLayout();
        return engine.FindObject(name)->FindComponent<UiRect>()->ScreenRect();
    }
    ScrollView& Scroll() { return *engine.FindObject("Bar")->FindComponent<ScrollView>(); }

    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
    UiSystem& ui = engine.Service<UiSystem>();
};

TEST_F(ScrollViewTest, TheRowPlacesActiveChildrenLeftToRightAndGrowsWithThem) {
    // The x values start at the padding of 10 and advance by 80 + 5 per active child: 10, 95, 180,
    // 265, 350. The y values centre each child in the height of 100: (100 - 60) / 2 = 20, and 10
    // for the taller C.
    EXPECT_EQ(RectOf("A"), (Rect{10, 20, 80, 60}));
    EXPECT_EQ(RectOf("B"), (Rect{95, 20, 80, 60}));
    EXPECT_EQ(RectOf("C"), (Rect{180, 10, 80, 80})) << "the inactive child takes no place";
    EXPECT_EQ(RectOf("E"), (Rect{350, 20, 80, 60}));
    EXPECT_FLOAT_EQ(RectOf("Row").width, 10 + 5 * 80 + 4 * 5 + 10);

    // Hidden stands between B and C in the scene, so C moves on by 85, from 180 to 265, and the
    // row grows from 440 to 525.
    engine.FindObject("Hidden")->SetActive(true);
    EXPECT_EQ(RectOf("C"), (Rect{265, 10, 80, 80}));
    EXPECT_FLOAT_EQ(RectOf("Row").width, 10 + 6 * 80 + 5 * 5 + 10);
}

TEST_F(ScrollViewTest, DragsMoveTheContentWithTheFingerNoFurtherThanItsEdges) {
    // Content 440 wide in a 300 viewport: it may move 140 to the left, not to the right.
    PointerInput& pointer = engine.Service<PointerInput>();
    auto step = [&] { engine.RunFrame(1.0f / 60); };
    pointer.Press({200, 50});
    pointer.Move({150, 50});
    step();
    EXPECT_TRUE(Scroll().IsDragging());
    // The pointer went from 200 to 150, and the content follows by the same 50 pixels.
    EXPECT_EQ(RectOf("A").x, 10 - 50);
    // The pointer is now 200 left of where it was pressed, but the content stops at 300 - 440 =
    // -140. The 30 pixels upwards must have no effect.
    pointer.Move({0, 80});
    step();
    EXPECT_EQ(RectOf("A").x, 10 - 140) << "stops at the content's right edge";
    EXPECT_EQ(RectOf("A").y, 20) << "the vertical axis is off";
    // The release itself carries a movement far to the right. It still counts, and is cut off
    // where the content's left edge meets the viewport's.
    pointer.Release({400, 50});
    step();
    EXPECT_FALSE(Scroll().IsDragging());
    EXPECT_EQ(RectOf("A").x, 10) << "and at its left edge";
    // A further frame without input lays the row out again; the scrolled position has to outlast
    // that.
    step();
    EXPECT_EQ(RectOf("A").x, 10) << "the row's layout does not undo the scrolling";
}

TEST_F(ScrollViewTest, ADragStartedOnAButtonScrollsAndCostsTheTap) {
    int clicks = 0;
    engine.FindObject("A")->FindComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    PointerInput& pointer = engine.Service<PointerInput>();
    // The plain tap shows that the listener and the hit position work, so the missing click below
    // can only come from the drag.
    pointer.Tap({50, 50});
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    pointer.Press({50, 50});
    pointer.Move({20, 50});
    // The pointer is back on the button at the very point of the press. The way it went in between
    // is what costs the click, not the place of release.
    pointer.Release({50, 50});
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, AnElementMayPassItsDragOnToTheScrollView) {
    // As a draggable item does with a sideways drag: start, moves, end, with the pointer's events.
    ScrollView& scroll = Scroll();
    // Start and move carry the same event, with the pointer 30 left of its press at 160. The
    // content moves by 30 and not 60, so the same movement is not counted twice.
    scroll.OnDragStarted({{130, 50}, {-30, 0}, {160, 50}, {}});
    scroll.OnDragMoved({{130, 50}, {-30, 0}, {160, 50}, {}});
    EXPECT_EQ(RectOf("A").x, 10 - 30);
    // The end brings 30 more, from 130 to 100, and that last stretch is applied too.
    scroll.OnDragEnded({{100, 50}, {-30, 0}, {160, 50}, {}});
    EXPECT_EQ(RectOf("A").x, 10 - 60);
}

TEST_F(ScrollViewTest, AContentNarrowerThanTheViewportDoesNotMove) {
    // A and B remain, which makes the row 10 + 80 + 5 + 80 + 10 = 185 wide. That is less than the
    // viewport's 300, so there is no room to scroll.
    for (const char* name : {"C", "D", "E"}) engine.FindObject(name)->SetActive(false);
    Scroll().ScrollBy({-60, 0});
    EXPECT_EQ(RectOf("A").x, 10);
}

TEST_F(ScrollViewTest, WhatLiesOutsideTheViewportIsClippedAndNotHit) {
    Renderer& renderer = engine.Service<Renderer>();
    renderer.Render();
    const DrawList& list = renderer.Headless()->LastFrame();
    // E starts at x 350, wholly beyond the viewport, yet stays in the draw list; it is the clip
    // rect that keeps it off the screen.
    ASSERT_NE(list.Find("E"), nullptr);
    EXPECT_TRUE(list.Find("E")->clipped);
    EXPECT_EQ(list.Find("E")->clip, (Rect{0, 0, 300, 100}));
    EXPECT_FALSE(list.Find("Bar")->clipped) << "the scroll view's own image is not clipped";

    // Gives the name of the topmost hit, which comes first in the list, or an empty string when
    // nothing is hit.
    auto topName = [&](Vector2 at) {
        auto hits = ui.Raycast(at);
        return hits.empty() ? std::string() : hits.front()->Object().Name();
    };
    // D spans 265 to 345 and is cut at 300, so 290 is on its visible part. The next point, 360,
    // would be on E if the viewport did not cut it off.
    EXPECT_EQ(topName({290, 50}), "D");
    EXPECT_EQ(topName({360, 50}), "") << "E lies outside the viewport";
}

}  // namespace
