// `--screenshot` renders the bundled level off-screen, without a display,
// and the player's sprite is where the camera puts it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "tests/app/AppRunner.h"
#include "tests/engine/object/ObjectTestSupport.h"

namespace {

TEST(ScreenshotTest, WritesThePictureOfTheLevelWithThePlayerInIt) {
    objecttest::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    std::filesystem::path png = folder.root / "shot.png";
    apptest::RunResult run = apptest::RunApp("play --scene Level_1_1 --frames 2 --save-dir '" +
                                             (folder.root / "save").string() + "' --screenshot '" + png.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 720);

    // The player's shirt is the only strong blue in the level; it stands near
    // the west gate, in the left part of the picture.
    int blue = 0;
    int leftmost = image->w;
    const auto* pixels = static_cast<const Uint8*>(image->pixels);
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            const Uint8* p = pixels + y * image->pitch + x * 4;
            if (p[2] > 150 && p[0] < 80 && p[1] > 80 && p[1] < 140) {
                ++blue;
                leftmost = std::min(leftmost, x);
            }
        }
    const int width = image->w;
    SDL_FreeSurface(image);
    EXPECT_GT(blue, 100);
    EXPECT_LT(leftmost, width / 3);
}

}  // namespace
