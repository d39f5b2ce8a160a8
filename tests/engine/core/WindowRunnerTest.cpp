// The window loop with SDL's dummy video driver: frames run, the mouse
// clicks UI buttons through the letterboxed view, Escape reaches the back
// key, F1, F11 and the volume keys work, the game's quit request ends it, the size, full screen and volume are stored and come
// back, and a missing display gives a message that names the ways to run
// without one. Also the view's letterbox and where the hand cursor shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/camera/Camera.h"
#include "engine/content/Preferences.h"
#include "engine/input/BackKey.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/Renderer.h"
#include "engine/core/WindowRunner.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// The button is 200 x 80 in the middle of the canvas, so in a 640 x 360 view it spans x 220 to 420
// and y 140 to 220. Each click adds 1 to the count of the Counter object, which is how the tests
// count clicks.
const char* kMenu = R"([
  {"name": "Counter", "components": [{"type": "TestRecorder", "label": "counter"}]},
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "UiRect", "sizeDelta": [200, 80]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Counter", "component": "TestRecorder", "operation": "AddCount", "argument": 1}]}]}]}
])";

// SDL copies the event into its queue, where it waits until the window loop takes it out. What a
// test pushes during one frame therefore shows its effect only after that frame.
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// A finger as SDL's touch driver reports it: normalised to the window.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, float width, float height) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x / width;
    event.tfinger.y = y / height;
    event.tfinger.pressure = 1;
    SDL_PushEvent(&event);
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

class WindowRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Another driver would open a real window or fail for want of a display. Skipping here
        // also keeps the test body from running, so the tests can rely on the variable being set.
        if (const char* driver = std::getenv("SDL_VIDEODRIVER"); !driver || std::string(driver) != "dummy")
            GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy, as the test runner sets it";
        // The scene has to be written before the project and the scene are loaded from the folder.
        folder.Scene(kMenu);
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Test"));
    }
    // Must stay declared before the engine: members are built in this order, and the engine's
    // initializer calls folder.Config().
    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
};

TEST_F(WindowRunnerTest, TheMouseClicksAButtonEscapeIsTheBackKeyAndTheGamesQuitLeaves) {
    int frames = 0, backPresses = 0;
    engine.Service<BackKey>().pressed.Add([&] {
        ++backPresses;
        engine.RequestQuit();  // as the menu does once the player said yes
    });
    auto run = RunWindow(engine, {"test", 640, 360, 100}, [&](float dt) {
        ++frames;
        engine.RunFrame(dt);
        if (frames == 1) {
            PushMouse(SDL_MOUSEBUTTONDOWN, 320, 180);
            PushMouse(SDL_MOUSEBUTTONUP, 322, 181);
            PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);  // a press beside the button...
            PushMouse(SDL_MOUSEBUTTONUP, 320, 180);  // ...released over it is no click
            PushKey(SDLK_F1);
        }
        if (frames == 3) PushKey(SDLK_ESCAPE);
    });
    ASSERT_TRUE(run) << run.Message();
    EXPECT_EQ(frames, 4) << "the frame after Escape takes the press and asks to quit";
    EXPECT_EQ(backPresses, 1);
    EXPECT_EQ(engine.FindObject("Counter")->FindComponent<TestRecorder>()->count, 1);
    EXPECT_TRUE(engine.Service<Renderer>().overlayEnabled);
    EXPECT_EQ(engine.Service<Renderer>().ScreenSize(), (Vector2{1280, 720})) << "the screen size is given back";
}

TEST_F(WindowRunnerTest, AWindowOfAnotherShapeLetterboxesTheViewAndKeepsItsSettings) {
    Preferences& preferences = engine.Service<Preferences>();
    preferences.SetInt(kWindowWidthKey, 800);
    preferences.SetInt(kWindowHeightKey, 360);
    preferences.SetFloat(kVolumeKey, 0.5f);
    int frames = 0;
    Vector2 screenInside;
    float volumeInside = -1;
    auto run = RunWindow(engine, {"test", 640, 360, 100}, [&](float dt) {
        ++frames;
        engine.RunFrame(dt);
        if (frames == 1) {
            screenInside = engine.Service<Renderer>().ScreenSize();
            volumeInside = engine.Service<Audio>().MasterVolume();
            // The view is 640 x 360 between bars of 80 at each side: the button spans x 300..500.
            PushMouse(SDL_MOUSEBUTTONDOWN, 40, 180);  // on the bar: nothing
            PushMouse(SDL_MOUSEBUTTONUP, 40, 180);
            PushMouse(SDL_MOUSEBUTTONDOWN, 490, 180);
            PushMouse(SDL_MOUSEBUTTONUP, 490, 180);
            PushKey(SDLK_MINUS);
            PushKey(SDLK_MINUS);
        }
        if (frames == 2) PushKey(SDLK_F11);
        if (frames == 3) PushQuit();
    });
    ASSERT_TRUE(run) << run.Message();
    EXPECT_EQ(screenInside, (Vector2{640, 360})) << "the stored size opened the window; the view keeps 16:9";
    EXPECT_FLOAT_EQ(volumeInside, 0.5f) << "the stored volume";
    EXPECT_EQ(engine.FindObject("Counter")->FindComponent<TestRecorder>()->count, 1);
    EXPECT_EQ(preferences.GetInt(kWindowFullscreenKey, -1), 1);
    EXPECT_FLOAT_EQ(preferences.GetFloat(kVolumeKey, -1), 0.3f);
    EXPECT_FLOAT_EQ(engine.Service<Audio>().MasterVolume(), 1) << "the engine's own volume is given back";

    // The next window opens full screen and turns it off again.
    frames = 0;
    run = RunWindow(engine, {"test", 640, 360, 100}, [&](float dt) {
        ++frames;
        engine.RunFrame(dt);
        if (frames == 1) PushKey(SDLK_F11);
        if (frames == 2) PushQuit();
    });
    ASSERT_TRUE(run) << run.Message();
    EXPECT_EQ(preferences.GetInt(kWindowFullscreenKey, -1), 0);
}

TEST_F(WindowRunnerTest, FingersTapThroughTheLetterboxedViewWhereTheyTouch) {
    // SDL hands a window with a renderer its fingers as fractions of the
    // renderer's viewport, the letterboxed view, not of the window.
    engine.Service<Preferences>().SetInt(kWindowWidthKey, 800);
    engine.Service<Preferences>().SetInt(kWindowHeightKey, 360);
    struct Case {
        const char* what;
        Vector2 press;  // window points; the view spans x 80..720, the button 300..500
        Vector2 release;
        bool clicks;
    };
    const Case cases[] = {
        {"near the button's right edge", {490, 180}, {490, 180}, true},
        {"near its left edge", {310, 200}, {312, 200}, true},
        {"beside it, inside the view", {560, 180}, {560, 180}, false},
        {"on the bar: nothing", {40, 180}, {40, 180}, false},
        {"pressed on the bar, released over the button", {760, 180}, {490, 180}, false},
    };
    const std::size_t count = sizeof(cases) / sizeof(cases[0]);
    std::vector<int> clicks;
    auto& counter = *engine.FindObject("Counter")->FindComponent<TestRecorder>();
    auto run = RunWindow(engine, {"test", 640, 360, 100}, [&](float dt) {
        engine.RunFrame(dt);
        if (clicks.size() < count + 1) clicks.push_back(counter.count);
        if (clicks.size() <= count) {
            const Case& c = cases[clicks.size() - 1];
            const auto finger = static_cast<SDL_FingerID>(clicks.size());
            PushFinger(SDL_FINGERDOWN, finger, c.press.x, c.press.y, 800, 360);
            if (c.release != c.press) PushFinger(SDL_FINGERMOTION, finger, c.release.x, c.release.y, 800, 360);
            PushFinger(SDL_FINGERUP, finger, c.release.x, c.release.y, 800, 360);
        } else {
            PushQuit();
        }
    });
    ASSERT_TRUE(run) << run.Message();
    ASSERT_EQ(clicks.size(), count + 1);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(clicks[i + 1] - clicks[i], cases[i].clicks ? 1 : 0) << cases[i].what;
}

TEST_F(WindowRunnerTest, AStoredSizeThatMakesNoSenseGivesWayToTheDefault) {
    // Only the width is bad, yet the window must open at the full default of 320 x 180.
    engine.Service<Preferences>().SetInt(kWindowWidthKey, -5);
    Vector2 screenInside;
    auto run = RunWindow(engine, {"test", 320, 180, 1}, [&](float dt) {
        engine.RunFrame(dt);
        screenInside = engine.Service<Renderer>().ScreenSize();
    });
    ASSERT_TRUE(run) << run.Message();
    EXPECT_EQ(screenInside, (Vector2{320, 180}));
}

TEST_F(WindowRunnerTest, WithoutADisplayTheMessageNamesHeadlessAndScreenshot) {
    // Copied into a string because the pointer from getenv may no longer be good once setenv
    // changes the variable. It is not null here, since SetUp skips the test when the variable is
    // missing.
    const std::string saved = std::getenv("SDL_VIDEODRIVER");
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    auto run = RunWindow(engine, {"test", 64, 64, 1});
    // Restored before the first check: the variable belongs to the whole process, and a failing
    // ASSERT would return and leave the wrong driver to the tests that follow.
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    ASSERT_FALSE(run);
    EXPECT_NE(run.Message().find("cannot open a window"), std::string::npos) << run.Message();
    EXPECT_NE(run.Message().find("--headless"), std::string::npos) << run.Message();
    EXPECT_NE(run.Message().find("--screenshot FILE --frames N"), std::string::npos) << run.Message();
}

TEST(LetterboxTest, TheViewKeepsTheAspectCentredInTheOutput) {
    struct Case {
        Vector2 output;
        float aspect;
        Rect expected;
    };
    // The side that runs out first sets the scale: at 1600 x 720 the height allows 1280 of width,
    // and the 320 left over give 160 on each side. At 1 x 1 the height works out to 0.56 pixels,
    // yet the view stays 1 high.
    const Case cases[] = {
        {{1280, 720}, 16.0f / 9, {0, 0, 1280, 720}},
        {{1600, 720}, 16.0f / 9, {160, 0, 1280, 720}},    // wider: bars left and right
        {{1280, 1024}, 16.0f / 9, {0, 152, 1280, 720}},   // taller: bars above and below
        {{1281, 720}, 16.0f / 9, {0, 0, 1280, 720}},      // an odd pixel goes to the right bar
        {{1000, 500}, 0, {0, 0, 1000, 500}},              // no aspect: all of it
        {{1, 1}, 16.0f / 9, {0, 0, 1, 1}},                // never empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(LetterboxViewport(c.output, c.aspect), c.expected) << c.output.x << " x " << c.output.y;
}

}  // namespace

// Takes taps in the world, like the game's interactive objects.
class TapTarget : public engine::Component, public engine::IPointerTapHandler {
    TQ_REFLECT(TapTarget)
public:
    // Does nothing on purpose: the cursor test asks only whether an object can take taps and never
    // sends one.
    void OnPointerTapped(const engine::PointerEvent&) override {}
};
// Registered without fields, just so that the scene below can name "TapTarget" as a component
// type.
TQ_REGISTER_COMPONENT(TapTarget, engine::Component) {}

namespace {

TEST(TapCursorTest, TheHandShowsOverButtonsAndWorldObjectsThatTakeTapsOnTheGivenLayers) {
    rendertest::PresentationFolder folder(R"({"scenes": ["Test"], "layers": ["Default", "Ground", "Interactable"]})");
    // On the default 1280 x 720 screen, 72 pixels per unit around the origin.
    folder.Scene(R"([
      {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Field", "layer": "Ground", "components": [{"type": "BoxCollider2D", "size": [20, 10]}, {"type": "TapTarget"}]},
      {"name": "Lever", "position": [3, 0, -1], "layer": "Interactable",
       "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "TapTarget"}]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "UiRect", "sizeDelta": [100, 50]}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Sign", "components": [{"type": "UiRect", "anchoredPosition": [-300, 0], "sizeDelta": [100, 50]}, {"type": "Image"}]}]}
    ])");
    Engine engine{folder.Config()};
    ASSERT_TRUE(engine.LoadProject());
    ASSERT_TRUE(engine.LoadScene("Test"));
    engine.RunFrame(1.0f / 60);
    // Inverting the mask sets every bit except that of Ground, so the field's collider is passed
    // over although it takes taps.
    const unsigned notGround = ~engine.GetProject().LayerMask({"Ground"});
    struct Case {
        const char* what;
        Vector2 at;
        bool hand;
    };
    // World offsets become pixels at 72 to the unit: the lever at x = 3 is centred on 640 + 216 =
    // 856. The sign, 300 left of the centre, spans x 290 to 390.
    const Case cases[] = {
        {"a button", {640, 360}, true},
        {"a picture in the UI covers the world", {340, 360}, false},
        {"an object that takes taps", {640 + 3 * 72, 360}, true},
        {"the walkable ground", {640 + 6 * 72, 360}, false},
        {"beyond everything", {5, 5}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ShowsTapCursor(engine, c.at, notGround), c.hand) << c.what;
    // The field reaches 10 units to each side, so 6 units right is on it, and without a mask it
    // counts.
    EXPECT_TRUE(ShowsTapCursor(engine, {640 + 6 * 72, 360})) << "every layer: the ground too";
}

}  // namespace
