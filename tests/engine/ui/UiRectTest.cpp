// Rect transforms: anchors to the screen's edges and corners, sizes, the
// canvas's scaling, and how anchored objects follow a resized screen.
#include <gtest/gtest.h>

#include "engine/core/StateDump.h"
#include "engine/render/Renderer.h"
#include "engine/ui/HorizontalBox.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

class UiRectTest : public ::testing::Test {
protected:
    void Load(const std::string& objects) {
        folder.Scene(objects);
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Test"));
    }
    // Lays the UI out first, so a test can change a rect or the screen and read the result without
    // running a frame. A test of the frame's own layout must not use it, as it would hide a missed
    // update.
    Rect ScreenRectOf(const std::string& name) {
        ui.UpdateLayout();
        return engine.FindObject(name)->FindComponent<UiRect>()->ScreenRect();
    }

    // The engine is built from the folder's configuration, and the two references are taken from
    // the engine, so the order of these members matters.
    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
    Renderer& renderer = engine.Service<Renderer>();
    UiSystem& ui = engine.Service<UiSystem>();
};

TEST_F(UiRectTest, AnImagePinnedToTheTopRightCornerIsDrawnThere) {
    Load(R"([{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Menu", "components": [
        {"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "anchoredPosition": [-10, -10], "sizeDelta": [80, 40]},
        {"type": "Image", "color": "#336699"}]}]}])");
    renderer.Render();
    const DrawItem* menu = renderer.Headless()->LastFrame().Find("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pass, DrawPass::Ui);
    // The anchor is the screen's corner (1280, 720) and the offset puts the pivot at (1270, 710).
    // As the pivot is the rect's own top right corner, the rect starts 80 left of it and 40 below,
    // at (1190, 670); y grows upwards.
    EXPECT_EQ(menu->rect, (Rect{1280 - 10 - 80, 720 - 10 - 40, 80, 40}));
    // In a canvas, world positions are screen pixels: the pivot is the corner here.
    EXPECT_EQ(engine.FindObject("Menu")->GetTransform().Position().XY(), (Vector2{1270, 710}));
}

TEST_F(UiRectTest, AnchorsPinToPointsOrStretchOverTheParent) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;
    };
    // The size is the span between the anchors plus sizeDelta, and the position moves the pivot
    // from the matching point of that span. For the top edge, the width is 1280 - 40 = 1240, and
    // the pivot at x 640 puts the left side at 640 - 620 = 20; the top is at 720, so the rect
    // starts at y 660.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {20, 30, 100, 50}},
        {"top edge, full width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 60}, {20, 660, 1240, 60}},
        {"whole screen less a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1260, 700}},
        {"right edge, pivot outside", {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-50, 0}, {50, 100}, {1230, 310, 50, 100}},
    };
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (const Case& c : cases) {
        // The case's text doubles as the object's name, by which ScreenRectOf finds it. The
        // objects of earlier cases stay in the canvas, so the texts must differ.
        SceneObject& object = engine.CreateObject(c.what, &canvas);
        auto& rect = object.AddComponent<UiRect>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.sizeDelta = c.sizeDelta;
        rect.SetAnchoredPosition(c.position);
        EXPECT_EQ(ScreenRectOf(c.what), c.expected) << c.what;
        // The layout has run by now and must leave the anchored position as it was set.
        EXPECT_EQ(rect.AnchoredPosition(), c.position) << c.what;
    }
}

TEST_F(UiRectTest, AnchoredObjectsFollowTheScreenWhenItIsResized) {
    Load(R"([{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Corner", "components": [{"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
        "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [50, 50]}]},
      {"name": "Bar", "components": [{"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1],
        "pivot": [0.5, 1], "sizeDelta": [0, 40]}], "children": [
        {"name": "Icon", "components": [{"type": "UiRect", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
          "pivot": [1, 0.5], "sizeDelta": [30, 30]}]}]},
      {"name": "Dragged", "components": [{"type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
        "sizeDelta": [10, 10]}]}]}])");
    // This frame lays the UI out for 1280 by 720, so the move that follows is measured from that
    // screen's centre, (640, 360).
    engine.RunFrame(1.0f / 60);
    // Game code moves an element like any object (a dragged icon).
    engine.FindObject("Dragged")->GetTransform().SetPosition({100, 200, 0});

    // No layout runs between the move and the resize, so the next one must take in both. Dragged
    // was (-540, -160) from the old centre; from the new one, (400, 300), that gives (-140, 140).
    renderer.SetScreenSize({800, 600});
    EXPECT_EQ(ScreenRectOf("Corner"), (Rect{800 - 10 - 50, 10, 50, 50}));
    EXPECT_EQ(ScreenRectOf("Bar"), (Rect{0, 560, 800, 40}));
    // Icon follows through its parent: Bar's right edge is at x 800 and its middle at y 580, so
    // the 30 by 30 icon starts at (770, 565).
    EXPECT_EQ(ScreenRectOf("Icon"), (Rect{770, 565, 30, 30}));
    // It keeps its place relative to its anchor, the screen's centre.
    EXPECT_EQ(engine.FindObject("Dragged")->GetTransform().Position().XY(), (Vector2{100 - 240, 200 - 60}));
}

// The frame's end lays the UI out again only when something it depends on
// changed; each change here is followed by frames alone, never by an
// explicit layout, and must show.
TEST_F(UiRectTest, TheFramesEndFollowsEveryChangeTheLayoutDependsOn) {
    Load(R"([{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Corner", "components": [{"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
        "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [50, 50]}]},
      {"name": "Row", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [0, 20]},
        {"type": "HorizontalBox", "fitWidthToContent": true}], "children": [
        {"name": "A", "components": [{"type": "UiRect", "sizeDelta": [20, 20]}]},
        {"name": "B", "active": false, "components": [{"type": "UiRect", "sizeDelta": [30, 20]}]},
        {"name": "C", "components": [{"type": "UiRect", "sizeDelta": [20, 20]}]}]}]}])");
    // The second frame brings no change of its own, so a value must also hold through a frame with
    // nothing new to lay out.
    auto frames = [&] {
        for (int i = 0; i < 2; ++i) engine.RunFrame(1.0f / 60);
    };
    // This is the x of the pivot, not of the left side: the middle for A, B and C, the right edge
    // for Corner.
    auto x = [&](const char* name) { return engine.FindObject(name)->GetTransform().Position().x; };
    // Reads the first component in the dump, so UiRect must stay first in the object's component
    // list.
    auto anchored = [&](const char* name) {
        return DumpObject(*engine.FindObject(name))["components"][0]["fields"]["anchoredPosition"];
    };
    frames();
    // A takes 0 to 20 and C 20 to 40, with its middle at 30; the inactive B takes no room.
    EXPECT_FLOAT_EQ(x("C"), 30) << "after A, B inactive";

    renderer.SetScreenSize({800, 600});
    frames();
    EXPECT_FLOAT_EQ(x("Corner"), 790) << "the screen's size";

    engine.FindObject("B")->SetActive(true);
    frames();
    // B now takes 20 to 50, which pushes C to 50 to 70.
    EXPECT_FLOAT_EQ(x("C"), 60) << "a child turned on joins the row";

    engine.FindObject("A")->FindComponent<UiRect>()->SetEnabled(false);
    engine.FindObject("Row")->FindComponent<HorizontalBox>()->SetEnabled(false);
    // With the row still arranging, B's leaving would bring C back to 30, so a C that stays at 60
    // shows that the row is off.
    engine.FindObject("B")->SetActive(false);
    frames();
    EXPECT_FLOAT_EQ(x("C"), 60) << "a row turned off no longer arranges";

    engine.FindObject("Corner")->GetTransform().SetPosition({700, 300, 0});
    frames();
    // Corner is anchored to the lower right corner, (800, 0), so the world place (700, 300)
    // becomes (-100, 300). On the screen 1000 wide the same offset gives 900.
    EXPECT_EQ(anchored("Corner"), nlohmann::json::array({-100, 300})) << "a move by game code is the new anchored place";
    renderer.SetScreenSize({1000, 600});
    frames();
    EXPECT_FLOAT_EQ(x("Corner"), 900) << "and the place kept when the screen changes";

    engine.FindObject("Corner")->SetParent(engine.FindObject("Row"), true);
    engine.FindObject("Row")->FindComponent<HorizontalBox>()->SetEnabled(true);
    frames();
    // A's UiRect is still disabled from the step above, yet A keeps its 20 in the row; B is
    // inactive and takes none. Corner fills 40 to 90, and its pivot is its right edge.
    EXPECT_FLOAT_EQ(x("Corner"), 20 + 20 + 50) << "a child moved into the row is arranged after A and C, by its right edge";
}

TEST_F(UiRectTest, ACanvasWithAReferenceResolutionScalesItsUi) {
    Load(R"([{"name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [640, 360]}], "children": [
      {"name": "Title", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [10, 10], "sizeDelta": [100, 50]},
        {"type": "Text", "text": "Tap", "fontSize": 20, "alignment": "MiddleCenter"}]}]}])");
    renderer.Render();
    const DrawItem* title = renderer.Headless()->LastFrame().Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->kind, DrawKind::Text);
    // The screen is twice the reference in both directions, 1280 / 640 and 720 / 360, so position,
    // size and font size all double.
    EXPECT_EQ(title->rect, (Rect{20, 20, 200, 100}));
    EXPECT_FLOAT_EQ(title->fontSize, 40);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(title->text, "Tap");
}

TEST_F(UiRectTest, ABadAlignmentNameIsReportedWithItsPlace) {
    // Load is not used here because it asserts that the scene loads, and this one has to fail.
    folder.Scene(R"([{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [{"type": "UiRect"}, {"type": "Text", "alignment": "Middle"}]}]}])");
    // The project itself loads; the bad name only comes out when the scene is loaded.
    ASSERT_TRUE(engine.LoadProject());
    auto loaded = engine.LoadScene("Test");
    ASSERT_FALSE(loaded);
    // The message must give the object's path from the root as well as the accepted range, so that
    // the entry can be found in the scene file.
    EXPECT_NE(loaded.Message().find("HUD/Title"), std::string::npos) << loaded.Message();
    EXPECT_NE(loaded.Message().find("an alignment (UpperLeft .. LowerRight)"), std::string::npos) << loaded.Message();
}

}  // namespace
