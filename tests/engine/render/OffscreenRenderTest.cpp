// The drawing path end to end: a small scene rendered off-screen into a PNG
// by the SDL software renderer, then read back pixel by pixel at the screen
// positions of known objects.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/Renderer.h"
#include "engine/core/WindowRunner.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Reads a PNG and answers colours at screen points (origin bottom-left).
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface); }
    bool Ok() const { return surface != nullptr; }
    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    Pixel At(Vector2 screen) const {
        int x = static_cast<int>(screen.x), y = surface->h - 1 - static_cast<int>(screen.y);
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface = nullptr;
};

// Through the camera on 320 x 180 pixels, orthographic size 5: 18 pixels per world unit.
const char* kScene = R"([
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": [0.1, 0.2, 0.3]}]},
  {"name": "Red", "position": [-5, 2, 0], "components": [{"type": "SpriteRenderer", "sprite": "red"}]},
  {"name": "Back", "position": [0, 0, 2], "components": [{"type": "SpriteRenderer", "sprite": "blue"}]},
  {"name": "Front", "position": [0, 0, 1], "components": [{"type": "SpriteRenderer", "sprite": "white", "color": [1, 1, 0]}]},
  {"name": "Gem", "position": [5, -2, 0], "components": [{"type": "SpriteRenderer", "sprite": "gem", "material": "Glow"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Badge", "components": [
      {"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "anchoredPosition": [-4, -4], "sizeDelta": [40, 20]},
      {"type": "Image", "color": [1, 0, 1, 1]}]},
    {"name": "Label", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [4, 4], "sizeDelta": [120, 30]},
      {"type": "Text", "text": "Hello", "fontSize": 24, "color": [1, 1, 1, 1]}]}]}
])";

const Pixel kBackground{26, 51, 77};

TEST(OffscreenRenderTest, ObjectsShowTheirColoursAtTheirScreenPositions) {
    rendertest::PresentationFolder folder;
    // 2 units wide at 50 pixels per unit: 36 screen pixels.
    rendertest::WritePng(folder.Data() / "sprites/red.png", 100, 100, {1, 0, 0, 1});
    rendertest::WritePng(folder.Data() / "sprites/blue.png", 100, 100, {0, 0, 1, 1});
    folder.Write("sprites/red.json", R"({"texture": "red", "pixelsPerUnit": 50})");
    folder.Write("sprites/blue.json", R"({"texture": "blue", "pixelsPerUnit": 50})");
    rendertest::WritePng(folder.Data() / "sprites/whiteimage.png", 100, 100, {1, 1, 1, 1});
    folder.Write("sprites/white.json", R"({"texture": "whiteimage", "pixelsPerUnit": 50})");
    // A green gem with a transparent border, so its outline has room inside the image.
    rendertest::WritePng(folder.Data() / "sprites/gemimage.png", 100, 100, {0, 1, 0, 1}, 30);
    folder.Write("sprites/gem.json", R"({"texture": "gemimage", "pixelsPerUnit": 50})");
    folder.Write("materials/Glow.json", R"({"floats": {"_AlphaTreshold": 1, "_OutlineWidth": 3}, "highlightColor": "#FFFFFF"})");
    folder.Scene(kScene);
    Engine engine{folder.Config()};
    ASSERT_TRUE(engine.LoadProject());
    ASSERT_TRUE(engine.LoadScene("Test"));

    int frames = 0;
    const auto file = folder.root / "out/shot.png";
    auto rendered = RenderOffscreen(engine, {file, 3, 320, 180}, [&](float dt) {
        ++frames;
        engine.RunFrame(dt);
    });
    ASSERT_TRUE(rendered) << rendered.Message();
    EXPECT_EQ(frames, 3);

    Picture picture(file);
    ASSERT_TRUE(picture.Ok());
    ASSERT_EQ(picture.Width(), 320);
    ASSERT_EQ(picture.Height(), 180);
    RenderView view;
    view.screenSize = {320, 180};
    auto world = [&](float x, float y) { return view.WorldToScreen({x, y}); };

    EXPECT_EQ(picture.At(world(-5, 2)), (Pixel{255, 0, 0})) << "Red";
    EXPECT_EQ(picture.At(world(0, 0)), (Pixel{255, 255, 0})) << "the nearer square, tinted yellow, covers the farther one";
    EXPECT_EQ(picture.At(world(0.9f, 0)), (Pixel{255, 255, 0}));
    EXPECT_EQ(picture.At(world(5, -2)), (Pixel{0, 255, 0})) << "Gem";
    // The gem's opaque middle is 0.8 units (14.4 pixels) wide; the outline lies just outside it.
    EXPECT_EQ(picture.At(world(5, -2) + Vector2{7.2f + 1.5f, 0}), (Pixel{255, 255, 255})) << "outline";
    EXPECT_EQ(picture.At(world(5, -2) + Vector2{16, 0}), kBackground) << "background beyond the outline";
    EXPECT_EQ(picture.At({320 - 4 - 20, 180 - 4 - 10}), (Pixel{255, 0, 255})) << "Badge in the top-right corner";
    EXPECT_EQ(picture.At({320 - 2, 180 - 2}), kBackground) << "the badge keeps its margin";

    int lit = 0;
    for (int y = 4; y < 34; ++y)
        for (int x = 4; x < 124; ++x)
            if (picture.At({static_cast<float>(x), static_cast<float>(y)}).r > 200) ++lit;
    EXPECT_GT(lit, 20) << "the label's letters";
}

// Sprites are filtered smoothly when scaled up, in a window and off-screen
// alike (both draw through the same backend): between a red and a blue
// texel lies a blend, not a hard step.
TEST(OffscreenRenderTest, ScaledSpritesAreFilteredSmoothly) {
    rendertest::PresentationFolder folder;
    std::filesystem::create_directories(folder.Data() / "sprites");
    std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 2, 1, 32, 8, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(surface, (folder.Data() / "sprites/pair.png").string().c_str());
    SDL_FreeSurface(surface);
    // 2 x 1 texels on 4 x 2 units: 36 screen pixels per texel.
    folder.Write("sprites/pair.json", R"({"texture": "pair", "pixelsPerUnit": 0.5})");
    folder.Scene(R"([
      {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Pair", "components": [{"type": "SpriteRenderer", "sprite": "pair"}]}])");
    Engine engine{folder.Config()};
    ASSERT_TRUE(engine.LoadProject());
    ASSERT_TRUE(engine.LoadScene("Test"));
    const auto file = folder.root / "out/pair.png";
    auto rendered = RenderOffscreen(engine, {file, 1, 320, 180});
    ASSERT_TRUE(rendered) << rendered.Message();

    Picture picture(file);
    ASSERT_TRUE(picture.Ok());
    RenderView view;
    view.screenSize = {320, 180};
    const Pixel middle = picture.At(view.WorldToScreen({0, 0}));
    EXPECT_GT(middle.r, 60) << middle;
    EXPECT_GT(middle.b, 60) << middle;
    // Far from the seam each texel keeps its own colour.
    EXPECT_EQ(picture.At(view.WorldToScreen({-1.9f, 0})), (Pixel{255, 0, 0}));
    EXPECT_EQ(picture.At(view.WorldToScreen({1.9f, 0})), (Pixel{0, 0, 255}));
}

TEST(OffscreenRenderTest, AnSvgSpriteIsRasterizedAtTheSizeItIsDrawn) {
    rendertest::PresentationFolder folder;
    // A disc 10 natural pixels wide drawn 10 units (180 screen pixels) wide:
    // a stretched bitmap shows its edge as steps of 18 pixels.
    folder.Write("sprites/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
      <circle cx="5" cy="5" r="5" fill="#FF0000"/></svg>)");
    folder.Write("sprites/dotbig.json", R"({"texture": "dot", "pixelsPerUnit": 1})");
    folder.Scene(R"([{"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": [0.1, 0.2, 0.3]}]},
                     {"name": "Dot", "components": [{"type": "SpriteRenderer", "sprite": "dotbig"}]}])");
    Engine engine{folder.Config()};
    ASSERT_TRUE(engine.LoadProject());
    ASSERT_TRUE(engine.LoadScene("Test"));
    const auto file = folder.root / "out/dot.png";
    auto rendered = RenderOffscreen(engine, {file, 1, 320, 180});
    ASSERT_TRUE(rendered) << rendered.Message();
    Picture picture(file);
    ASSERT_TRUE(picture.Ok());
    const Vector2 centre{160, 90};
    const Vector2 diagonal{0.7071f, 0.7071f};
    for (float radius : {20.0f, 60.0f, 86.0f})
        EXPECT_EQ(picture.At(centre + diagonal * radius), (Pixel{255, 0, 0})) << "inside, " << radius << " from the centre";
    EXPECT_EQ(picture.At(centre + diagonal * 94), kBackground) << "just outside the edge";
}

TEST(OffscreenRenderTest, AnImageThatCannotBeWrittenIsAnError) {
    rendertest::PresentationFolder folder;
    folder.Write("blocker", "a file where a folder should be");
    Engine engine{folder.Config()};
    auto rendered = RenderOffscreen(engine, {folder.root / "data/blocker/shot.png", 0, 32, 32});
    ASSERT_FALSE(rendered);
    EXPECT_NE(rendered.Message().find("blocker/shot.png: cannot be written"), std::string::npos) << rendered.Message();
}

}  // namespace
