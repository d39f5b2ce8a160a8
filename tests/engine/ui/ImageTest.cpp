// UI images of bordered sprites: nine pieces whose corners keep their size
// at the canvas scale, whose edges stretch along and whose middle fills the
// rest; plain sprites stay one piece.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Loads a small scene with one Image per test, renders it and checks the draw items that come out.
// SetUp writes two sprites over the same texture, one with a border and one without. Show builds
// the scene around the wanted sprite, size and canvas reference and returns the last frame, and
// ItemsOf picks the items of one object in draw order. The picked pointers lead into the given
// list, so a test is done with them before it calls Show again.
std::vector<const DrawItem*> ItemsOf(const DrawList& list, const std::string& name) {
    std::vector<const DrawItem*> found;
    for (const DrawItem& item : list.items)
        if (item.objectName == name) found.push_back(&item);
    return found;
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 30 x 30 pixels, 10 of them border on every side.
        folder.Write("sprites/frame.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">
          <rect x="1" y="1" width="28" height="28" rx="8" fill="#FFFFFF" stroke="#000000" stroke-width="2"/></svg>)");
        folder.Write("sprites/panel.json", R"({"texture": "frame", "border": [10, 10, 10, 10]})");
    }
    const DrawList& Show(const std::string& sprite, Vector2 size, Vector2 reference = {0, 0}) {
        // std::to_string gives plain decimals such as 200.000000, which JSON reads as numbers. The
        // default reference of 0 x 0 leaves one pixel per canvas unit, so the sizes in the tests
        // are pixels.
        folder.Scene(R"([{"name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [)" +
                     std::to_string(reference.x) + ", " + std::to_string(reference.y) + R"(]}], "children": [
          {"name": "Box", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 50], "sizeDelta": [)" + std::to_string(size.x) + ", " + std::to_string(size.y) + R"(]},
            {"type": "Image", "sprite": ")" + sprite + R"("}]}]}])");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(engine.LoadProject());
        EXPECT_TRUE(engine.LoadScene("Test"));
        renderer.Render();
        return renderer.Headless()->LastFrame();
    }

    // The folder comes first: the engine takes its configuration from it, the renderer comes from
    // the engine, and destruction runs the other way round.
    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
    Renderer& renderer = engine.Service<Renderer>();
};

TEST_F(ImageTest, ABorderedSpriteIsDrawnInNinePiecesWithCornersAtTheirSize) {
    const auto pieces = ItemsOf(Show("panel", {200, 60}), "Box");
    // The box spans x 100 to 300 and y 50 to 110. An index is row * 3 + column, so 4 is the middle
    // and 8 the bottom-right corner.
    ASSERT_EQ(pieces.size(), 9u);
    // Row by row from the top; screen y grows upwards.
    EXPECT_EQ(pieces[0]->rect, (Rect{100, 100, 10, 10})) << "top-left corner";
    // Source rects count y downwards from the texture's top, unlike screen rects: the top-left
    // piece reads from 0, 0 and the bottom-right one from 20, 20.
    EXPECT_EQ(pieces[0]->source, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(pieces[1]->rect, (Rect{110, 100, 180, 10})) << "top edge, stretched along";
    EXPECT_EQ(pieces[4]->rect, (Rect{110, 60, 180, 40})) << "middle";
    EXPECT_EQ(pieces[4]->source, (Rect{10, 10, 10, 10}));
    EXPECT_EQ(pieces[8]->rect, (Rect{290, 50, 10, 10})) << "bottom-right corner";
    EXPECT_EQ(pieces[8]->source, (Rect{20, 20, 10, 10}));
    for (const DrawItem* piece : pieces) EXPECT_FLOAT_EQ(piece->rasterScale, 1) << "one raster for all nine";
}

TEST_F(ImageTest, CornersFollowTheCanvasScaleAndShrinkInARectSmallerThanThem) {
    // A reference of 640 x 360 on the 1280 x 720 screen: two pixels per canvas unit.
    auto scaled = ItemsOf(Show("panel", {100, 40}, {640, 360}), "Box");
    ASSERT_EQ(scaled.size(), 9u);
    EXPECT_FLOAT_EQ(scaled[0]->rect.width, 20);
    EXPECT_FLOAT_EQ(scaled[0]->rasterScale, 2);

    auto small = ItemsOf(Show("panel", {12, 12}), "Box");
    // Two corners of 10 need 20 units but only 12 are there, so each gets 6. Nothing is left for
    // edges and middle, and pieces without area are not drawn, which makes index 3 the
    // bottom-right corner.
    ASSERT_EQ(small.size(), 4u) << "only the corners, which share the room there is";
    EXPECT_EQ(small[0]->rect, (Rect{100, 56, 6, 6}));
    EXPECT_EQ(small[3]->rect, (Rect{106, 50, 6, 6}));
}

TEST_F(ImageTest, ASpriteWithoutBorderIsOnePieceAndABorderThatDoesNotFitIsAnError) {
    EXPECT_EQ(ItemsOf(Show("frame", {200, 60}), "Box").size(), 1u);

    // The two borders of 20 lie on opposite sides and add up to 40, more than the texture's 30
    // pixels.
    folder.Write("sprites/wide.json", R"({"texture": "frame", "border": [20, 0, 20, 0]})");
    auto wide = engine.Service<AssetLibrary>().Load<Sprite>("wide");
    ASSERT_FALSE(wide);
    EXPECT_NE(wide.Message().find("sprites/wide.json: 'border'"), std::string::npos) << wide.Message();
}

}  // namespace
