// Canvas groups: the alpha of every group above a graphic multiplies its
// own, up to a group that ignores its parents; raycasts pass through groups
// that do not block them.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Checks how nested groups change what is drawn and what a raycast finds. In the scene Deck and
// Card each halve the alpha, Caption has no group of its own, and Stamp has one that ignores those
// above it. The tests change alpha or blocking on a group, or fade it over several frames, and
// then read the drawn colour through DrawnAlpha or the hits from the UI system.
const char* kCards = R"([{"name": "Story", "components": [{"type": "Canvas"}], "children": [
  {"name": "Deck", "components": [{"type": "UiGroup", "alpha": 0.5}], "children": [
    {"name": "Card", "components": [{"type": "UiGroup", "alpha": 0.5}, {"type": "UiRect"},
                                    {"type": "Image", "color": [1, 1, 1, 0.8]}], "children": [
      {"name": "Caption", "components": [{"type": "UiRect"}, {"type": "Image"}]},
      {"name": "Stamp", "components": [{"type": "UiGroup", "alpha": 0.9, "ignoreParentGroups": true},
                                       {"type": "UiRect"}, {"type": "Image"}]}]}]}]}])";

class UiGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Scene(kCards);
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Test"));
    }
    // Renders a new frame on each call, so changes made just before are seen. It returns -1 for an
    // object that has no draw item, which keeps that case apart from one drawn with alpha 0.
    float DrawnAlpha(const char* name) {
        renderer.Render();
        const DrawItem* item = renderer.Headless()->LastFrame().Find(name);
        return item ? item->color.a : -1;
    }

    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
    Renderer& renderer = engine.Service<Renderer>();
};

TEST_F(UiGroupTest, GroupAlphasMultiplyDownTheHierarchy) {
    EXPECT_FLOAT_EQ(DrawnAlpha("Card"), 0.5f * 0.5f * 0.8f);
    // Only the two groups count, 0.5 * 0.5. The 0.8 belongs to Card's image colour, which is not
    // handed down to children.
    EXPECT_FLOAT_EQ(DrawnAlpha("Caption"), 0.25f);
    EXPECT_FLOAT_EQ(DrawnAlpha("Stamp"), 0.9f) << "ignores the groups above it";

    engine.FindObject("Deck")->FindComponent<UiGroup>()->SetAlpha(1);
    EXPECT_FLOAT_EQ(DrawnAlpha("Caption"), 0.5f);
    engine.FindObject("Card")->FindComponent<UiGroup>()->SetAlpha(0);
    EXPECT_FLOAT_EQ(DrawnAlpha("Caption"), -1) << "fully transparent: nothing to draw";
    // The graphic still reports its colour with alpha 0, although the renderer leaves it out.
    EXPECT_FLOAT_EQ(engine.FindObject("Caption")->FindComponent<Image>()->DrawnColor().a, 0);
}

TEST_F(UiGroupTest, RaycastsFindTheTopMostGraphicAndPassThroughGroupsThatDoNotBlock) {
    UiSystem& ui = engine.Service<UiSystem>();
    auto names = [&] {
        std::vector<std::string> found;
        for (Graphic* hit : ui.Raycast({640, 360})) found.push_back(hit->Object().Name());
        return found;
    };
    // Hits come topmost first, the reverse of the draw order: children lie over their parent, and
    // Stamp over its earlier sibling Caption.
    EXPECT_EQ(names(), (std::vector<std::string>{"Stamp", "Caption", "Card"}));
    engine.FindObject("Card")->FindComponent<UiGroup>()->blocksRaycasts = false;
    // Caption goes together with Card because it is under Card's group. Stamp stays, since its own
    // group does not look at the groups above.
    EXPECT_EQ(names(), (std::vector<std::string>{"Stamp"}));
    EXPECT_TRUE(ui.Raycast({10, 10}).empty());
}

TEST_F(UiGroupTest, FadesOfAGroupAndOfAGraphicMoveTheirAlphaOverTime) {
    auto* card = engine.FindObject("Card")->FindComponent<UiGroup>();
    auto* stamp = engine.FindObject("Stamp")->FindComponent<Image>();
    // A red colour makes it visible below whether the fade touches anything besides alpha.
    stamp->color = {1, 0, 0, 1};
    UiTweens::FadeTo(*card, 0, 0.5f).SetEase(Ease::Linear);
    UiTweens::FadeTo(*stamp, 0.5f, 0.5f).SetEase(Ease::Linear);
    // 15 frames are 0.25 s, half of the fade: Card's group goes from 0.5 to 0.25. The checks allow
    // a small error because the time is a sum of rounded steps.
    for (int i = 0; i < 15; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_NEAR(card->alpha, 0.25f, 1e-4f);
    EXPECT_NEAR(DrawnAlpha("Caption"), 0.5f * 0.25f, 1e-4f);
    // After 30 frames the 0.5 s are over, and the values have to be the targets themselves, not
    // merely close to them.
    for (int i = 0; i < 15; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(card->alpha, 0);
    EXPECT_EQ(stamp->color, (Color{1, 0, 0, 0.5f})) << "only the alpha moves";
}

}  // namespace
