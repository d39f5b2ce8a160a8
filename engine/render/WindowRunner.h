#pragma once
// The game's two ways to show itself with SDL: a resizable window a person
// plays in, and an off-screen image for --screenshot. Both call `frame`
// once per frame (it runs engine.RunFrame and whatever the app adds), then
// draw the world through the camera with the UI on top.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/Result.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

class Engine;

// Runs one frame of `deltaTime` seconds; empty: engine.RunFrame(deltaTime).
using FrameFunction = std::function<void(float deltaTime)>;

struct WindowOptions {
    std::string title = "tapquest";
    int width = 1280;
    int height = 720;
    // Frames to run before closing by itself; -1: until the player quits.
    long long frames = -1;
    std::string fontPath = kDefaultFontPath;
};

// Opens the window and runs until it is closed or Escape is pressed. Mouse
// and touch become pointer input, F1 toggles the debug overlay, Tab and
// Enter move and press the UI focus, the mouse wheel scrolls scroll views.
// Sound plays through SDL_mixer meanwhile. The error says why no window
// could be opened and names the --headless and --screenshot options.
Result<void> RunWindow(Engine& engine, const WindowOptions& options, const FrameFunction& frame = {});

struct OffscreenOptions {
    std::filesystem::path pngFile;
    // Frames to run first (0: draw the state as it is).
    long long frames = 1;
    int width = 1280;
    int height = 720;
    float frameTime = 1.0f / 60.0f;
    std::string fontPath = kDefaultFontPath;
};

// Runs `frames` frames of a fixed time, draws the last one into an image
// with SDL's software renderer (no display needed) and writes it as PNG.
// Sound is recorded, not played.
Result<void> RenderOffscreen(Engine& engine, const OffscreenOptions& options, const FrameFunction& frame = {});

}  // namespace engine
