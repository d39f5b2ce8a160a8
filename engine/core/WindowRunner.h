#pragma once
// The game's two ways to show itself with SDL: a resizable window a person
// plays in, and an off-screen image for --screenshot. Both call `frame`
// once per frame (it runs engine.RunFrame and whatever the app adds), then
// draw the world through the camera with the UI on top.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/Result.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Rect.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

class Engine;

// Runs one frame of `deltaTime` seconds; empty: engine.RunFrame(deltaTime).
using FrameFunction = std::function<void(float deltaTime)>;

struct WindowOptions {
    std::string title = "tapquest";
    // The size when the stored preferences have none.
    int width = 1280;
    int height = 720;
    // Frames to run before closing by itself; -1: until the player quits.
    long long frames = -1;
    std::string fontPath = kDefaultFontPath;
    // The game's width to height: the view keeps it, with black bars beside
    // or above it in a window of another shape; 0 fills the window.
    float aspect = 16.0f / 9.0f;
    // Layers of the world objects over which a tap receiver shows the hand
    // cursor (UI buttons always do).
    unsigned cursorLayers = kAllLayers;
};

// Opens the window and runs until it is closed or the game asks to quit
// (Engine::RequestQuit). Mouse and fingers become the one pointer
// (SdlPointerEvents.h: the first finger holds it until every finger is up), Escape the
// back key (BackKey.h), F1 toggles the debug overlay, F11 full
// screen, - and + lower and raise the volume, Tab and Enter move and press
// the UI focus, the mouse wheel scrolls scroll views; the cursor is a hand
// over something a tap reaches. The window's size, full screen and the
// volume are kept in the stored preferences (kWindowWidthKey...) and come
// back the next time. Sound plays through SDL_mixer meanwhile. The error
// says why no window could be opened and names the --headless and
// --screenshot options.
Result<void> RunWindow(Engine& engine, const WindowOptions& options, const FrameFunction& frame = {});

inline constexpr const char* kWindowWidthKey = "windowWidth";
inline constexpr const char* kWindowHeightKey = "windowHeight";
inline constexpr const char* kWindowFullscreenKey = "windowFullscreen";
inline constexpr const char* kVolumeKey = "volume";

// Whether the window shows the hand cursor over `screenPoint`: the top-most
// UI element there belongs to a button, or, with no UI element there, a tap
// reaches a world object on one of `cursorLayers`.
bool ShowsTapCursor(Engine& engine, Vector2 screenPoint, unsigned cursorLayers = kAllLayers);

// The largest rectangle of width/height `aspect` centred in `output` pixels
// (whole pixels, origin at the top-left); all of it for aspect 0.
Rect LetterboxViewport(Vector2 output, float aspect);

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
