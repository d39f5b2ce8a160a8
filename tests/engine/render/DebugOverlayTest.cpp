// The debug overlay: collider outlines in screen pixels, over everything,
// only while it is switched on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DebugOverlay.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Renders one scene headlessly twice, first with the overlay off and then with it on, and inspects
// the draw list recorded for each frame. With the overlay off its pass must be empty. With it on,
// the list holds an item named after each collider's object, in the colour the overlay service
// keeps for solid colliders or for triggers.
TEST(DebugOverlayTest, CollidersAreOutlinedWhileTheOverlayIsOn) {
    rendertest::PresentationFolder folder;
    folder.Scene(R"([
      {"name": "Wall", "position": [1, 0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 1]}]},
      {"name": "Zone", "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}]}])");
    Engine engine{folder.Config()};
    ASSERT_TRUE(engine.LoadProject());
    ASSERT_TRUE(engine.LoadScene("Test"));
    Renderer& renderer = engine.Service<Renderer>();
    DebugOverlay& overlay = engine.Service<DebugOverlay>();

    renderer.Render();
    EXPECT_TRUE(renderer.Headless()->LastFrame().Names(DrawPass::Overlay).empty());

    renderer.overlayEnabled = true;
    renderer.Render();
    const DrawList& list = renderer.Headless()->LastFrame();
    const DrawItem* wall = list.Find("Wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->kind, DrawKind::Lines);
    EXPECT_TRUE(wall->closed);
    EXPECT_EQ(wall->color, overlay.colliderColor);
    ASSERT_EQ(wall->points.size(), 4u);
    // 72 pixels per unit around the screen's centre: x 0..2, y -0.5..0.5.
    for (Vector2 corner : wall->points) {
        // The box is 2 wide around x = 1, so its edges fall at 640 and 640 + 2 * 72 = 784, with
        // 360 - 36 and 360 + 36 vertically. Matching either edge leaves the order of the corners
        // open.
        EXPECT_TRUE(std::fabs(corner.x - 640) < 0.01f || std::fabs(corner.x - 784) < 0.01f) << corner.x;
        EXPECT_TRUE(std::fabs(corner.y - 324) < 0.01f || std::fabs(corner.y - 396) < 0.01f) << corner.y;
    }
    ASSERT_NE(list.Find("Zone"), nullptr);
    EXPECT_EQ(list.Find("Zone")->color, overlay.triggerColor);
}

}  // namespace
