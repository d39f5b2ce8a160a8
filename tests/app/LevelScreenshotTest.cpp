// Every level rendered off-screen by the real executable, once where the
// player comes in and once further along its walkthrough, so that each part
// of the level is in a picture, and the moments where the game speaks to the
// player. The pictures are kept in build/screenshots/
// for a person to look at; the checks are about what matters: where the
// state dump of the same frame puts the player and each exit or interactive
// object, the picture shows something other than the bare ground.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

struct Shot {
    const char* name;
    const char* scene;
    // Must be an empty string rather than null, because the test reads its first character.
    const char* script;  // empty: no input
    long long frames;
};

// A picture as RGBA rows. The colours that cover large parts of it (the
// ground's shades, the field discs over them, the bands beyond the level)
// are taken as the background.
class Picture {
public:
    // Converts to RGBA32, which puts the bytes in the order R, G, B, A on any platform, so
    // Quantized can index them directly. A failed load leaves surface null.
    explicit Picture(const std::filesystem::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
        if (!surface) return;
        std::map<int, int> counts;
        int samples = 0;
        for (int y = 0; y < surface->h; y += 4)
            for (int x = 0; x < surface->w; x += 4, ++samples) ++counts[Quantized(x, y)];
        // A colour is background when it takes more than an eighth of the samples. With each
        // fourth pixel of each fourth row read, a 1280 by 720 picture gives 57600 samples, so the
        // limit is 7200. At most seven colours can pass it.
        for (const auto& [colour, count] : counts)
            if (count * 8 > samples) background.insert(colour);
    }
    // The class owns the surface, hence no copying: two owners would free it twice. Freeing null
    // does nothing, so a failed load needs no special case.
    ~Picture() { SDL_FreeSurface(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Has to be checked first, as the other public methods dereference surface.
    bool Loaded() const { return surface != nullptr; }
    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    // The share of pixels in the rectangle (x0, y0 from the top left,
    // inclusive) whose colour is not a background colour.
    double NotGroundShare(int x0, int y0, int x1, int y1) const {
        // The coordinates are not checked against the picture here; the caller must keep them
        // inside it.
        int differ = 0;
        int total = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x, ++total)
                if (!background.count(Quantized(x, y))) ++differ;
        return total ? static_cast<double>(differ) / total : 0;
    }

private:
    // Keeps the top three bits of red, green and blue, so close shades count as one colour: (100,
    // 150, 40) becomes 3, 4, 1 and then 3 * 64 + 4 * 8 + 1 = 225. Alpha is ignored. Rows are found
    // by pitch, since a row may be padded beyond 4 bytes a pixel.
    int Quantized(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return (p[0] / 32) << 6 | (p[1] / 32) << 3 | (p[2] / 32);
    }
    SDL_Surface* surface = nullptr;
    std::set<int> background;
};

// Returns the first component of that type, or null. The pointer leads into object, so it is valid
// only while that object lives unchanged.
const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
    for (const auto& component : object["components"])
        if (component["type"] == type) return &component;
    return nullptr;
}

class LevelScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    testsupport::TempDataFolder folder;
};

TEST_P(LevelScreenshotTest, ThePlayerTheExitsAndTheInteractiveObjectsAreDrawnWhereTheSceneHasThem) {
    const Shot& shot = GetParam();
    folder.SkipFirstTimeOpening();
    std::filesystem::create_directories(TAPQUEST_SCREENSHOT_DIR);
    const std::filesystem::path png = std::filesystem::path(TAPQUEST_SCREENSHOT_DIR) / (std::string(shot.name) + ".png");
    const std::filesystem::path dump = folder.root / "dump.json";
    std::string command = std::string("play --scene ") + shot.scene + " --frames " + std::to_string(shot.frames) +
                          " --save-dir '" + (folder.root / "save").string() + "' --screenshot '" + png.string() +
                          "' --dump-state '" + dump.string() + "'";
    if (*shot.script) command += std::string(" --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/") + shot.script + "'";
    apptest::RunResult run = apptest::RunApp(command);
    ASSERT_EQ(run.status, 0) << run.output;

    Picture picture(png);
    ASSERT_TRUE(picture.Loaded()) << IMG_GetError();
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    // The frame count must stop the script before it leaves the level: the walk through Level_1_1
    // is cut at 1099 frames, while the same script run for 1400 ends in Level_1_2.
    ASSERT_EQ(state["activeScene"], shot.scene);

    nlohmann::json camera;
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& scene : state["scenes"])
        for (const auto& object : scene["objects"]) {
            objects.push_back(object);
            if (Component(object, "Camera")) camera = object;
        }
    ASSERT_FALSE(camera.is_null());
    const nlohmann::json* lens = Component(camera, "Camera");
    ASSERT_NE(lens, nullptr);
    // orthographicSize is half the height of the view in world units. With a picture 720 high and
    // a size of 5, one unit is 72 pixels.
    const double perUnit = picture.Height() / (2 * (*lens)["fields"]["orthographicSize"].get<double>());
    const double cx = camera["position"][0].get<double>();
    const double cy = camera["position"][1].get<double>();

    // Checks the world rectangle; false when it is not wholly in the picture.
    int checked = 0;
    auto check = [&](const std::string& what, double left, double bottom, double right, double top) {
        // World y grows upward and picture y downward, so the top edge gives the smaller row. At
        // 1280 by 720 pixels and 72 per unit, a player at the camera's centre is looked for in
        // columns 622 to 658 and rows 280 to 345.
        const int x0 = static_cast<int>(picture.Width() / 2.0 + (left - cx) * perUnit);
        const int x1 = static_cast<int>(picture.Width() / 2.0 + (right - cx) * perUnit);
        const int y0 = static_cast<int>(picture.Height() / 2.0 - (top - cy) * perUnit);
        const int y1 = static_cast<int>(picture.Height() / 2.0 - (bottom - cy) * perUnit);
        // Lying partly out of view is no failure, since a picture may show only part of a level;
        // the rectangle is just not counted.
        if (x0 < 0 || y0 < 0 || x1 >= picture.Width() || y1 >= picture.Height()) return false;
        ++checked;
        // True is returned even when this expectation fails: it says that the place was in view,
        // not that something was drawn there.
        EXPECT_GT(picture.NotGroundShare(x0, y0, x1, y1), 0.15)
            << what << " is not drawn at its place, pixels " << x0 << "," << y0 << " to " << x1 << "," << y1;
        return true;
    };

    bool playerSeen = false;
    const std::set<std::string> usable = {"InteractableWithRequiredPosition", "InteractableWithRequiredItem",
                                          "InteractableItemContainer",        "CountedItemContainer",
                                          "InteractableRemote",               "Pickable",
                                          "PickableOnHand",                   "TapTrigger",
                                          "SceneLoadTrigger",                 "RemoteDraggable"};
    for (const auto& object : objects) {
        if (!object["activeInHierarchy"].get<bool>()) continue;
        const double x = object["position"][0].get<double>();
        const double y = object["position"][1].get<double>();
        const std::string path = object["path"];
        if (path == "Player") {
            playerSeen = check("the player", x - 0.25, y + 0.2, x + 0.25, y + 1.1);
            continue;
        }
        bool isUsable = false;
        for (const auto& component : object["components"]) isUsable = isUsable || usable.count(component["type"]);
        if (!isUsable) continue;
        // An object put into a container has its collider off and is drawn
        // where the container shows it.
        const nlohmann::json* box = Component(object, "BoxCollider2D");
        const nlohmann::json* circle = Component(object, "CircleCollider2D");
        if ((box && !(*box)["enabled"].get<bool>()) || (circle && !(*circle)["enabled"].get<bool>())) continue;
        if (box) {
            const nlohmann::json& fields = (*box)["fields"];
            // Only the middle half of the collider in each direction is looked at, so a drawing
            // need not fill it to the edges. abs keeps the size positive when a mirrored object
            // has a negative scale.
            const double w = std::abs(fields["size"][0].get<double>() * object["scale"][0].get<double>());
            const double h = std::abs(fields["size"][1].get<double>() * object["scale"][1].get<double>());
            const double ox = x + fields["offset"][0].get<double>(), oy = y + fields["offset"][1].get<double>();
            check(path, ox - w / 4, oy - h / 4, ox + w / 4, oy + h / 4);
        } else if (circle) {
            // A square reaching half the radius each way has its corners at about 0.71 of the
            // radius, so it stays inside the circle.
            const double r = (*circle)["fields"]["radius"].get<double>() / 2;
            check(path, x - r, y - r, x + r, y + r);
        }
    }
    EXPECT_TRUE(playerSeen) << "the player is not in the picture";
    // The player counts as one, so at least one usable object must be in view as well.
    EXPECT_GE(checked, 2) << "the picture shows hardly anything of the level";
}

INSTANTIATE_TEST_SUITE_P(
    EveryLevel, LevelScreenshotTest,
    ::testing::Values(Shot{"Level_1_1_start", "Level_1_1", "", 2},
                      Shot{"Level_1_1_east", "Level_1_1", "Level_1_1_walk_and_exit.json", 1099},
                      Shot{"Level_1_2_start", "Level_1_2", "", 2},
                      Shot{"Level_1_2_east", "Level_1_2", "Level_1_2_through_the_gate.json", 510},
                      Shot{"Level_1_3_start", "Level_1_3", "", 2},
                      Shot{"Level_1_3_east", "Level_1_3", "Level_1_3_weights_and_fields.json", 790},
                      Shot{"Level_2_1_start", "Level_2_1", "", 2},
                      Shot{"Level_2_1_east", "Level_2_1", "Level_2_1_power_and_factory.json", 3890},
                      Shot{"Level_2_2_start", "Level_2_2", "", 2},
                      Shot{"Level_2_2_east", "Level_2_2", "Level_2_2_drag_and_exit.json", 890},
                      Shot{"Level_2_3_start", "Level_2_3", "", 2},
                      Shot{"Level_2_3_east", "Level_2_3", "Level_2_3_levers_and_bell.json", 750},
                      // What the game tells the player: the refusal's line with the hand
                      // that shows the drag, the boulder's moment, the bin's count.
                      Shot{"Level_1_1_refusal_and_drag_hint", "Level_1_1", "Level_1_1_locked_door_then_sideways_drag.json", 960},
                      Shot{"Level_1_2_boulder_moment", "Level_1_2", "Level_1_2_through_the_gate.json", 560},
                      Shot{"Level_2_1_gear_count", "Level_2_1", "Level_2_1_power_and_factory.json", 2200}),
    [](const ::testing::TestParamInfo<Shot>& info) { return std::string(info.param.name); });

}  // namespace
