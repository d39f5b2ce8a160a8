// The window loop with SDL's dummy video driver: frames run, the mouse
// clicks UI buttons, Escape and F1 work, and a missing display gives a
// message that names the ways to run without one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/render/Renderer.h"
#include "engine/render/WindowRunner.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Play sets a size of 200 by 80 but no position, and the clicks below expect it to cover the
// middle of the window, which is 320, 180 at 640 by 360. Its onClick reaches the recorder on
// Counter by object name, so renaming either side breaks the count.
const char* kMenu = R"([
  {"name": "Counter", "components": [{"type": "TestRecorder", "label": "counter"}]},
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "UiRect", "sizeDelta": [200, 80]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Counter", "component": "TestRecorder", "operation": "AddCount", "argument": 1}]}]}]}
])";

// The event is only queued here, and the loop sees it at a later poll. SDL copies it into its
// queue, so a local is enough.
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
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
        // The null test has to come first, as a std::string must not be built from a null pointer.
        // A skip in SetUp also keeps the test body from running.
        if (const char* driver = std::getenv("SDL_VIDEODRIVER"); !driver || std::string(driver) != "dummy")
            GTEST_SKIP() << "runs with SDL_VIDEODRIVER=dummy, as the test runner sets it";
        folder.Scene(kMenu);
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Test"));
    }
    // Declared before the engine, whose initialiser reads its Config(), and so destroyed after it.
    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
};

TEST_F(WindowRunnerTest, TheMouseClicksAButtonAndEscapeLeaves) {
    int frames = 0;
    auto run = RunWindow(engine, {"test", 640, 360, 100}, [&](float dt) {
        ++frames;
        engine.RunFrame(dt);
        // These are pushed after RunFrame, so frame 1 has already been stepped without them.
        if (frames == 1) {
            PushMouse(SDL_MOUSEBUTTONDOWN, 320, 180);
            // Two pixels right and one down from the press, but still over the button, so this
            // pair counts as a click.
            PushMouse(SDL_MOUSEBUTTONUP, 322, 181);
            PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);  // a press beside the button...
            PushMouse(SDL_MOUSEBUTTONUP, 320, 180);  // ...released over it is no click
            PushKey(SDLK_F1);
        }
        // The count must stay at 3: Escape has to end the loop before the callback is called a
        // fourth time.
        if (frames == 3) PushKey(SDLK_ESCAPE);
    });
    ASSERT_TRUE(run) << run.Message();
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(engine.FindObject("Counter")->FindComponent<TestRecorder>()->count, 1);
    EXPECT_TRUE(engine.Service<Renderer>().overlayEnabled);
    EXPECT_EQ(engine.Service<Renderer>().ScreenSize(), (Vector2{1280, 720})) << "the screen size is given back";
}

TEST_F(WindowRunnerTest, WithoutADisplayTheMessageNamesHeadlessAndScreenshot) {
    // Copied into a string because setenv may invalidate the pointer getenv returned. SetUp has
    // skipped the test if the variable is unset.
    const std::string saved = std::getenv("SDL_VIDEODRIVER");
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    auto run = RunWindow(engine, {"test", 64, 64, 1});
    // Restored before the first ASSERT, which would leave the function on failure and keep the bad
    // driver for later tests.
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    ASSERT_FALSE(run);
    EXPECT_NE(run.Message().find("cannot open a window"), std::string::npos) << run.Message();
    EXPECT_NE(run.Message().find("--headless"), std::string::npos) << run.Message();
    EXPECT_NE(run.Message().find("--screenshot FILE --frames N"), std::string::npos) << run.Message();
}

}  // namespace
