// Textures from the sprites folder: SVG documents rasterized at their own
// size for the pixels the engine reads, and again at any other width for
// drawing; PNG images as they are; and errors that name the file.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// 40 x 20 natural pixels: red left half, a blue disc on the right half.
const char* kBadge = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect x="0" y="0" width="20" height="20" fill="#FF0000"/>
  <circle cx="30" cy="10" r="8" fill="#0000FF"/>
</svg>)";

TEST(TextureTest, AnSvgSpriteLoadsAtItsNaturalSizeAndRasterizesAtAnyWidth) {
    rendertest::PresentationFolder folder;
    folder.Write("sprites/badge.svg", kBadge);
    Engine engine{folder.Config()};
    auto sprite = engine.Service<AssetLibrary>().Load<Sprite>("badge");
    ASSERT_TRUE(sprite) << sprite.Message();
    const Texture& texture = *(*sprite)->texture;
    ASSERT_TRUE(texture.IsVector());
    EXPECT_EQ(texture.Width(), 40);
    EXPECT_EQ(texture.Height(), 20);
    EXPECT_EQ((*sprite)->rect, (Rect{0, 0, 40, 20}));
    EXPECT_EQ(texture.PixelAt(5, 5), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture.PixelAt(30, 10), (Color{0, 0, 1, 1}));
    // The disc ends at x = 30 + 8 = 38 and the red half at x = 20, so nothing is painted in this
    // corner.
    EXPECT_FLOAT_EQ(texture.PixelAt(39, 0).a, 0) << "outside the disc";

    // 400 / 40 enlarges the drawing ten times, which takes the height from 20 to 200.
    auto big = texture.RasterizedAt(400);
    ASSERT_TRUE(big) << big.Message();
    EXPECT_EQ((*big)->Width(), 400);
    EXPECT_EQ((*big)->Height(), 200) << "the height follows the proportions";
    // Crisp at the new size: one raster pixel inside the disc's edge is the full colour.
    EXPECT_EQ((*big)->PixelAt(300 + 78, 100), (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ((*big)->PixelAt(300 + 82, 100).a, 0);
    // The red half now covers x from 0 to 199, so this is its last column, in the last row of the
    // image.
    EXPECT_EQ((*big)->PixelAt(199, 199), (Color{1, 0, 0, 1}));
}

TEST(TextureTest, AnSvgWinsOverAPngOfTheSameNameAndPngsStillLoad) {
    rendertest::PresentationFolder folder;
    folder.Write("sprites/both.svg", kBadge);
    // The two images differ in size and colour, so a width of 40 shows that the SVG was taken and
    // not this 8 pixel PNG.
    rendertest::WritePng(folder.Data() / "sprites/both.png", 8, 8, {0, 1, 0, 1});
    rendertest::WritePng(folder.Data() / "sprites/plain.png", 8, 4, {0, 1, 0, 1});
    Engine engine{folder.Config()};
    auto& assets = engine.Service<AssetLibrary>();

    auto both = assets.Load<Texture>("both");
    ASSERT_TRUE(both) << both.Message();
    EXPECT_TRUE((*both)->IsVector());
    EXPECT_EQ((*both)->Width(), 40);

    auto plain = assets.Load<Texture>("plain");
    ASSERT_TRUE(plain) << plain.Message();
    EXPECT_FALSE((*plain)->IsVector());
    EXPECT_EQ((*plain)->Width(), 8);
    EXPECT_EQ((*plain)->PixelAt(1, 1), (Color{0, 1, 0, 1}));
    // A PNG has no outlines to draw again, so the request fails with an error instead of returning
    // a stretched copy.
    auto refused = (*plain)->RasterizedAt(16);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Message().find("only SVG"), std::string::npos) << refused.Message();
}

TEST(TextureTest, BrokenOrMissingImagesAreErrorsNamingTheFile) {
    struct Case {
        const char* file;
        const char* content;
        const char* expected;
    };
    // The second document is well-formed SVG but gives neither width, height nor viewBox, so it
    // needs a message of its own, apart from content that is no SVG at all.
    const Case cases[] = {
        {"notsvg.svg", "just some words", "sprites/notsvg.svg: not an SVG image"},
        {"nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", "sprites/nosize.svg: the SVG image has no size"},
        {"notpng.png", "PNG? no", "sprites/notpng.png: not a readable PNG image"},
    };
    rendertest::PresentationFolder folder;
    for (const Case& c : cases) folder.Write(std::string("sprites/") + c.file, c.content);
    Engine engine{folder.Config()};
    auto& assets = engine.Service<AssetLibrary>();
    for (const Case& c : cases) {
        // Assets are asked for without their extension. The loader finds the file itself, and the
        // message must still name it in full.
        const std::string name = std::filesystem::path(c.file).stem().string();
        auto texture = assets.Load<Texture>(name);
        ASSERT_FALSE(texture) << c.file;
        EXPECT_NE(texture.Message().find(c.expected), std::string::npos) << texture.Message();
    }
    // Asked for as a sprite, a name without any file must produce an error that mentions both
    // image formats tried.
    auto missing = assets.Load<Sprite>("nothing");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Message().find("no sprites/nothing.svg or .png"), std::string::npos) << missing.Message();
}

// A document that states its size in whole pixels is sized from that
// statement and rasterized only when its pixels are read; any other is sized
// by the rasterizer. Both ways must agree with what the rasterizer makes.
TEST(TextureTest, TheNaturalSizeIsTheRasterizersWhicheverWayItIsRead) {
    struct Case {
        const char* size;
        int width, height;
        // The natural size is a whole number of document pixels, so a raster
        // made at that width is the natural raster itself.
        bool whole;
    };
    const Case cases[] = {
        {R"(width="40" height="20")", 40, 20, true},
        {R"(width = '40px' height="20px")", 40, 20, true},
        {R"(height="20" stroke-width="3" width="40")", 40, 20, true},
        {R"(width="40.5" height="19.2")", 41, 20, false},
        {R"(width="1in" height="0.5in")", 96, 48, true},
        {R"(viewBox="0 0 30 10")", 30, 10, true},
    };
    for (const Case& c : cases) {
        const std::string source = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.size +
                                   R"(><rect x="0" y="0" width="5" height="5" fill="#00FF00"/></svg>)";
        auto texture = Texture::FromSvg(source, "case.svg");
        ASSERT_TRUE(texture) << c.size << ": " << texture.Message();
        EXPECT_EQ((*texture)->Width(), c.width) << c.size;
        EXPECT_EQ((*texture)->Height(), c.height) << c.size;
        auto reference = (*texture)->RasterizedAt(c.width);
        ASSERT_TRUE(reference) << c.size;
        EXPECT_EQ((*reference)->Width(), c.width) << c.size << ": the rasterizer's own reading";
        EXPECT_EQ((*reference)->Height(), c.height) << c.size << ": the rasterizer's own reading";
        if (c.whole) {
            EXPECT_EQ((*texture)->Pixels(), (*reference)->Pixels()) << c.size;
        }
        EXPECT_EQ((*texture)->Pixels().size(), std::size_t(c.width) * c.height * 4) << c.size;
        EXPECT_EQ((*texture)->PixelAt(0, 0), (Color{0, 1, 0, 1})) << c.size;
    }
}

}  // namespace
