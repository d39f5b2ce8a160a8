/*
 * Runs the engine with a picture, either in a window or into an image file. RunWindow leaves the
 * work of a frame to GameWindow and just steps it, while RenderOffscreen sets up its own surface,
 * software renderer and backend, runs a fixed count of frames and draws once at the end. The
 * cursor test and the letterbox arithmetic stand apart from both and keep no state.
 */
#include "engine/core/WindowRunner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/BackendSwap.h"
#include "engine/core/Engine.h"
#include "engine/core/GameWindow.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
void RunOneFrame(Engine& engine, const FrameFunction& frame, float deltaTime) {
    if (frame)
        frame(deltaTime);
    else
        engine.RunFrame(deltaTime);
}
}  // namespace

// The front UI hit alone decides: a panel that belongs to no button gives false even with a
// tappable world object behind it.
bool ShowsTapCursor(Engine& engine, Vector2 screenPoint, unsigned cursorLayers) {
    const std::vector<Graphic*> hits = engine.Service<UiSystem>().Raycast(screenPoint);
    if (!hits.empty()) return UiSystem::ReceiverOf<Button>(*hits.front()) != nullptr;
    const SceneObject* target = engine.Service<PointerInput>().TapReceiverAt(screenPoint).Get();
    // The range check comes before the shift, which is undefined for a negative count or one of 32
    // and more. Layer 5 with a mask of 32 gives 32 >> 5 = 1, so the hand shows.
    return target && target->Layer() >= 0 && target->Layer() < 32 && ((cursorLayers >> target->Layer()) & 1u);
}

// For 16:9, an output of 2000x900 is too wide and gives {200, 0, 1600, 900}; 1600x1200 is too tall
// and gives {0, 150, 1600, 900}. Sides are at least 1, which keeps the division sound for an empty
// output.
Rect LetterboxViewport(Vector2 output, float aspect) {
    const float w = std::max(1.0f, std::round(output.x)), h = std::max(1.0f, std::round(output.y));
    if (aspect <= 0) return {0, 0, w, h};
    if (w / h > aspect) {
        const float width = std::max(1.0f, std::round(h * aspect));
        return {std::floor((w - width) / 2), 0, width, h};
    }
    const float height = std::max(1.0f, std::round(w / aspect));
    return {0, std::floor((h - height) / 2), w, height};
}

Result<void> RunWindow(Engine& engine, const WindowOptions& options, const FrameFunction& frame) {
    auto window = GameWindow::Open(engine, options, frame);
    if (!window) return window.TakeError();
    while ((*window)->Step()) {
    }
    return {};
}

Result<void> RenderOffscreen(Engine& engine, const OffscreenOptions& options, const FrameFunction& frame) {
    if (options.width <= 0 || options.height <= 0) return MakeError("--screenshot: the image needs a size above 0");
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> image(
        SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!image) return MakeError(std::string("--screenshot: cannot make an image: ") + SDL_GetError());
    // Declared after the image so that it is destroyed first, since it draws into that surface.
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> software(SDL_CreateSoftwareRenderer(image.get()),
                                                                      SDL_DestroyRenderer);
    if (!software) return MakeError(std::string("--screenshot: cannot draw into an image: ") + SDL_GetError());

    Renderer& renderer = engine.Service<Renderer>();
    engine.Service<UiSystem>();
    const Vector2 previousScreen = renderer.ScreenSize();
    // Set before the frames run, so that they already see the image's size; the error returns
    // above leave the engine's size untouched.
    renderer.SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    {
        BackendSwap<Renderer, RenderBackend> drawing(renderer,
                                                     std::make_unique<SdlRenderBackend>(software.get(), options.fontPath));
        for (long long i = 0; i < options.frames; ++i) RunOneFrame(engine, frame, options.frameTime);
        renderer.Render();
        // SDL may hold draw calls back in a batch; presenting flushes them into the surface before
        // it is saved.
        SDL_RenderPresent(software.get());
    }
    renderer.SetScreenSize(previousScreen);
    const std::string file = options.pngFile.string();
    if (options.pngFile.has_parent_path()) {
        // A failure here is not reported by itself: without the folder the save below fails and
        // returns the error.
        std::error_code ignored;
        std::filesystem::create_directories(options.pngFile.parent_path(), ignored);
    }
    if (IMG_SavePNG(image.get(), file.c_str()) != 0) return MakeError(file + ": cannot be written (" + IMG_GetError() + ")");
    return {};
}

}  // namespace engine
