// The bundled game in the window (SDL's dummy video driver), played with the
// mouse: the key picked into the bar, the bar opened again through the hat
// after the walk east and the key dragged onto the east door, the
// menu button's question answered "no"; and in the menu, the advertisement
// offered by a served configuration and left by its skip button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/WindowRunner.h"
#include "game/BuiltInAdsService.h"
#include "game/GameController.h"
#include "game/RemoteConfig.h"
#include "player/CameraController.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDataFolder.h"
#include "ui/TwoOptionPanel.h"

namespace {

// Mouse input goes into SDL's event queue and reaches the game through its window loop, as a
// player's would. Play runs a fixed number of frames and looks up each frame's number in a script,
// whose steps push events or note what is visible at that moment. The log lines collected by the
// sink, the noted flags and the final state are checked after the window has closed. Positions are
// in the engine's screen coordinates, with y counted upwards, until they are turned into an event
// here.
void PushMouse(Uint32 type, engine::Vector2 screen) {
    SDL_Event event{};
    event.type = type;
    const int x = static_cast<int>(screen.x);
    // 720 is the window height that Play asks for, so the two must change together. A screen y of
    // 71 becomes 649.
    const int y = 720 - static_cast<int>(screen.y);  // SDL counts from the top
    // SDL_Event is a union, so only the member that belongs to the type may be filled in.
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        // Motion is reported with the left button held, as in a drag.
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    // SDL copies the event into its queue, so the local variable may go out of scope.
    SDL_PushEvent(&event);
}

class HudWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer is tested before a string is made from it, as getenv returns null for an
        // unset variable. A skip returns from here, so no sink is added and the test body does not
        // run.
        if (const char* driver = std::getenv("SDL_VIDEODRIVER"); !driver || std::string(driver) != "dummy")
            GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy, as the test runner sets it";
        sink = engine::Log::AddSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    // The sink holds this fixture and appends to its log, so it is removed before the members are
    // destroyed.
    void TearDown() override { engine::Log::RemoveSink(sink); }

    // Starts the bundled game at `scene` as the executable does.
    void Start(const std::string& scene, const std::string& remoteConfigUrl = {}) {
        ASSERT_TRUE(engine.LoadProject());
        engine.GetProject().remoteConfigUrl = remoteConfigUrl;
        auto kept = engine.Service<engine::TemplateLibrary>().MakeKeptTemplates();
        ASSERT_TRUE(kept) << kept.Message();
        ASSERT_TRUE(engine.LoadScene(scene));
    }
    // Runs the window for `frames` fixed frames, doing what `script` holds
    // for a frame before that frame runs.
    void Play(long long frames, const std::map<long long, std::function<void()>>& script) {
        long long frame = 0;
        auto run = engine::RunWindow(engine, {"tapquest", 1280, 720, frames}, [&](float) {
            ++frame;
            engine.RunFrame(1.0f / 60);
            if (auto step = script.find(frame); step != script.end()) step->second();
        });
        ASSERT_TRUE(run) << run.Message();
    }
    engine::Vector2 ScreenOf(engine::Vector2 world) const {
        engine::Vector3 p = CameraController::Instance->MainCamera()->WorldToScreen({world.x, world.y, 0});
        return {p.x, p.y};
    }
    void Click(engine::Vector2 screen) {
        PushMouse(SDL_MOUSEBUTTONDOWN, screen);
        PushMouse(SDL_MOUSEBUTTONUP, screen);
    }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // By path: the first part names a root object, the rest its descendants.
    bool ActiveAt(const std::string& path) const {
        const std::size_t slash = path.find('/');
        const engine::SceneObject* object = nullptr;
        for (const engine::Scene* scene : engine.LoadedScenes())
            for (const auto& root : scene->Roots())
                if (!object && root->Name() == path.substr(0, slash)) object = root.get();
        if (object && slash != std::string::npos) object = object->FindChild(path.substr(slash + 1));
        return object && object->ActiveInHierarchy();
    }

    testsupport::TempDataFolder folder;
    // Content comes from the bundled data, while saves go to the temporary folder. The folder is
    // declared first, so it exists before the engine and is removed after it.
    engine::Engine engine{{TAPQUEST_SOURCE_DIR "/data", folder.root / "save"}};
    std::vector<std::string> log;
    int sink = 0;
};

TEST_F(HudWindowTest, TheKeyGoesFromTheBarOntoTheDoorAndTheMenuQuestionIsAnsweredNo) {
    Start("Level_1_1");  // its intro takes the first two seconds
    bool barShownBeforeDrag = false, questionAsked = false;
    Play(1350, {
                   {180, [&] { Click(ScreenOf({-10, -2.5f})); }},
                   {470, [&] { barShownBeforeDrag = ActiveAt("GameplayHUD/InventoryBar/InventoryItemButton/Icon"); }},
                   // Walk east in two taps, each inside the view.
                   {480, [&] { Click(ScreenOf({-2, 0})); }},
                   {700, [&] { Click(ScreenOf({6, 0})); }},
                   {950, [&] { Click({62, 50}); }},  // the hat
                   {970, [&] { PushMouse(SDL_MOUSEBUTTONDOWN, {320, 71}); }},
                   {971, [&] { PushMouse(SDL_MOUSEMOTION, {322, 150}); }},
                   {975, [&] { PushMouse(SDL_MOUSEMOTION, ScreenOf({14, 1.75f})); }},
                   {980, [&] { PushMouse(SDL_MOUSEBUTTONUP, ScreenOf({14, 1.75f})); }},
                   {1250, [&] { Click({1175, 664}); }},
                   {1260, [&] { questionAsked = TwoOptionPanel::Instance && TwoOptionPanel::Instance->IsOpen(); }},
                   {1270, [&] { Click({490, 270}); }},
               });
    EXPECT_TRUE(Logged("Key: picked"));
    EXPECT_TRUE(barShownBeforeDrag) << "the key's icon in the open bar";
    EXPECT_TRUE(Logged("EastDoor: opened"));
    EXPECT_TRUE(ActiveAt("EastDoor/Open"));
    EXPECT_TRUE(questionAsked);
    EXPECT_FALSE(TwoOptionPanel::Instance->IsOpen()) << "no closed it";
    EXPECT_EQ(engine.ActiveScene().Name(), "Level_1_1");
}

TEST_F(HudWindowTest, TheAdvertisementIsLeftByItsSkipButtonWithoutAnUpgrade) {
    testsupport::LocalHttpServer server(R"({"EnableAds": true})");
    // Both delays are set before Start. Read as seconds they add up to 1.5, or 90 frames, and the
    // offer is first looked for at frame 140.
    engine.Service<RemoteConfig>().deliveryDelay = 0.5;
    engine.Service<BuiltInAdsService>().readyDelay = 1;
    Start("MenuScene", server.Url());
    bool offered = false, showing = false;
    // The offer is clicked at 150 and the skip button looked for 80 frames later, about 1.3
    // seconds. After the skip at 240, 90 frames remain for the offer to return.
    Play(330, {
                  {140, [&] { offered = ActiveAt("Menu/WatchAd"); }},
                  {150, [&] { Click({640, 120}); }},
                  {230, [&] { showing = ActiveAt("Advertisement/Skip"); }},
                  {240, [&] { Click({1150, 655}); }},
              });
    EXPECT_TRUE(offered);
    EXPECT_TRUE(showing) << "the skip button after a second";
    EXPECT_TRUE(Logged("Advertisement: skipped"));
    EXPECT_FALSE(GameController::Instance->HasAdsUpgrade());
    EXPECT_TRUE(ActiveAt("Menu/WatchAd")) << "offered again";
}

}  // namespace
