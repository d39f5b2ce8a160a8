/*
 * Runs the engine's frames with SDL as the output, either in a window until the player leaves or
 * into an image saved as PNG. Both functions put an SDL drawing backend into the Renderer, set its
 * screen size, step frames through RunOneFrame and afterwards put the old backend and size back.
 * In the window, waiting events become pointer, focus and scroll calls before each frame is
 * stepped. The order of declarations matters: the backend has to go before the SDL renderer it
 * draws with, and that one before its window or image.
 */
#include "engine/render/WindowRunner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/input/PointerInput.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// In seconds. After a stall of 2 s the game advances by 0.1 s, so it falls behind real time and
// does not jump.
constexpr float kLongestFrame = 0.1f;

Error NoWindow(const std::string& why) {
    return MakeError("cannot open a window (" + why +
                     "). Without a display, run with --headless, or render to an image with "
                     "--screenshot FILE --frames N.");
}

// Puts a backend in place for the length of a run and restores the old one.
template <class Service, class Backend>
class BackendSwap {
public:
    // Relies on SetBackend returning the backend it replaces. That one is kept here until the
    // destructor hands it back, on whatever path the scope is left.
    BackendSwap(Service& service, std::unique_ptr<Backend> backend) : service(service) {
        previous = service.SetBackend(std::move(backend));
    }
    ~BackendSwap() { service.SetBackend(std::move(previous)); }
    // A copy would restore the old backend a second time.
    BackendSwap(const BackendSwap&) = delete;
    BackendSwap& operator=(const BackendSwap&) = delete;

private:
    Service& service;
    // Takes whatever type SetBackend returns, so the template fits the Renderer and the Audio
    // service alike.
    decltype(std::declval<Service&>().SetBackend(nullptr)) previous;
};

// The mouse wheel scrolls the scroll view under the pointer.
void Wheel(UiSystem& ui, Vector2 at, float steps) {
    // Follows the order in which Raycast gives its hits and stops at the first that leads to a
    // scroll view, so an enclosing one does not scroll along.
    for (Graphic* hit : ui.Raycast(at))
        if (ScrollView* scroll = UiSystem::ReceiverOf<ScrollView>(*hit)) {
            float distance = steps * scroll->scrollSensitivity;
            // A view with `horizontal` set takes the wheel sideways. With a sensitivity of 20, one
            // step gives (20, 0) there and (0, -20) in other views.
            scroll->ScrollBy(scroll->horizontal ? Vector2{distance, 0} : Vector2{0, -distance});
            return;
        }
}

void RunOneFrame(Engine& engine, const FrameFunction& frame, float deltaTime) {
    // Calling an empty std::function would throw. A given `frame` replaces the engine's own step,
    // so it has to run engine.RunFrame itself.
    if (frame)
        frame(deltaTime);
    else
        engine.RunFrame(deltaTime);
}
}  // namespace

Result<void> RunWindow(Engine& engine, const WindowOptions& options, const FrameFunction& frame) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return NoWindow(SDL_GetError());
    // Declared before the window and the renderer so that it is destroyed after them. SDL counts
    // subsystem starts, so this quit undoes just the start above.
    struct VideoGuard {
        ~VideoGuard() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
    } videoGuard;
    // Without a display SDL falls back to a driver that shows nothing; a
    // player would see no window, so that is no display unless asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With nothing asked for, the "dummy" driver is refused; with SDL_VIDEODRIVER=dummy the same
    // driver is accepted and the run goes on.
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy" ||
                   std::string(driver) == "evdev") &&
        !(asked && std::string(asked) == driver))
        return NoWindow(std::string("no display (SDL chose the '") + driver + "' video driver)");
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
        SDL_DestroyWindow);
    if (!window) return NoWindow(SDL_GetError());
    SDL_Renderer* made = SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The software renderer is the fallback where no accelerated one with vsync can be made.
    if (!made) made = SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE);
    if (!made) return NoWindow(SDL_GetError());
    // Declared after the window, so it is destroyed first.
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdlRenderer(made, SDL_DestroyRenderer);

    Renderer& renderer = engine.Service<Renderer>();
    UiSystem& ui = engine.Service<UiSystem>();
    engine.Service<DebugOverlay>();
    const Vector2 previousScreen = renderer.ScreenSize();
    {
        // The swaps live in an inner block so that SdlRenderBackend is gone while the SDL renderer
        // it points to still exists. They are undone in reverse order, sound before drawing.
        BackendSwap<Renderer, RenderBackend> drawing(renderer,
                                                     std::make_unique<SdlRenderBackend>(sdlRenderer.get(), options.fontPath));
        BackendSwap<Audio, AudioBackend> sound(engine.Service<Audio>(), std::make_unique<SdlAudioBackend>());
        PointerInput& pointer = engine.Service<PointerInput>();

        auto updateScreen = [&] {
            int w = 0, h = 0;
            // Asks for pixels, not window points: on a high-DPI display a window 1280 points wide
            // may have 2560 pixels. The layout is updated after the size because it has to fit the
            // new one.
            SDL_GetRendererOutputSize(sdlRenderer.get(), &w, &h);
            renderer.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
            ui.UpdateLayout();
        };
        // Window coordinates (y down, in points) to screen pixels (y up).
        auto toScreen = [&](int x, int y) {
            // The starting values and the max below keep the divisions away from zero.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window.get(), &ww, &wh);
            Vector2 screen = renderer.ScreenSize();
            // The half aims at the middle of the point. With a window of 1280x720 points and a
            // screen of 2560x1440 pixels, (0, 0) becomes (1, 1439), the top left corner with y up.
            return Vector2{(static_cast<float>(x) + 0.5f) * screen.x / static_cast<float>(std::max(ww, 1)),
                           screen.y - (static_cast<float>(y) + 0.5f) * screen.y / static_cast<float>(std::max(wh, 1))};
        };
        // Done once by hand so that the first events and the first frame already see the real
        // size.
        updateScreen();

        Uint64 last = SDL_GetPerformanceCounter();
        bool running = true;
        // Any negative `frames` means no limit, and 0 steps no frame at all.
        for (long long count = 0; running && (options.frames < 0 || count < options.frames); ++count) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                switch (event.type) {
                    // The events still queued are handled as well; the check after the event loop
                    // then leaves without another frame.
                    case SDL_QUIT: running = false; break;
                    case SDL_WINDOWEVENT:
                        // SIZE_CHANGED is sent for changes by the player and by the program,
                        // whereas RESIZED covers just the former.
                        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreen();
                        break;
                    case SDL_KEYDOWN:
                        if (event.key.keysym.sym == SDLK_ESCAPE) running = false;
                        if (event.key.keysym.sym == SDLK_F1) renderer.overlayEnabled = !renderer.overlayEnabled;
                        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                            ui.SubmitSelected();
                        if (event.key.keysym.sym == SDLK_TAB) ui.MoveSelection((event.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
                        break;
                    // Touch reaches us as mouse events too (SDL's default).
                    case SDL_MOUSEBUTTONDOWN:
                        if (event.button.button == SDL_BUTTON_LEFT) pointer.Press(toScreen(event.button.x, event.button.y));
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (event.button.button == SDL_BUTTON_LEFT) pointer.Release(toScreen(event.button.x, event.button.y));
                        break;
                    case SDL_MOUSEMOTION: pointer.Move(toScreen(event.motion.x, event.motion.y)); break;
                    case SDL_MOUSEWHEEL: {
                        int x = 0, y = 0;
                        // The x and y of a wheel event are scroll amounts, so the pointer position
                        // is asked for separately.
                        SDL_GetMouseState(&x, &y);
                        // preciseY keeps the fractions that touchpads and smooth wheels send.
                        Wheel(ui, toScreen(x, y), event.wheel.preciseY);
                        break;
                    }
                    default: break;
                }
            }
            if (!running) break;
            Uint64 now = SDL_GetPerformanceCounter();
            float elapsed = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
            // Taken before the frame runs, so the next measurement includes this frame's work and
            // the wait in the present call.
            last = now;
            // The first frame, and frames after a stall, run as one ordinary frame.
            float deltaTime = count == 0 || elapsed <= 0 ? 1.0f / 60.0f : std::min(elapsed, kLongestFrame);
            RunOneFrame(engine, frame, deltaTime);
            renderer.Render();
            SDL_RenderPresent(sdlRenderer.get());
        }
    }
    renderer.SetScreenSize(previousScreen);
    return {};
}

Result<void> RenderOffscreen(Engine& engine, const OffscreenOptions& options, const FrameFunction& frame) {
    if (options.width <= 0 || options.height <= 0) return MakeError("--screenshot: the image needs a size above 0");
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> image(
        SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!image) return MakeError(std::string("--screenshot: cannot make an image: ") + SDL_GetError());
    // Draws straight into the pixels of `image`, which is declared first so that it outlives this
    // renderer and can still be saved.
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> software(SDL_CreateSoftwareRenderer(image.get()),
                                                                      SDL_DestroyRenderer);
    if (!software) return MakeError(std::string("--screenshot: cannot draw into an image: ") + SDL_GetError());

    Renderer& renderer = engine.Service<Renderer>();
    engine.Service<UiSystem>();
    const Vector2 previousScreen = renderer.ScreenSize();
    renderer.SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    {
        BackendSwap<Renderer, RenderBackend> drawing(renderer,
                                                     std::make_unique<SdlRenderBackend>(software.get(), options.fontPath));
        // The frames are stepped without drawing; the one Render call below shows the state after
        // the last.
        for (long long i = 0; i < options.frames; ++i) RunOneFrame(engine, frame, options.frameTime);
        renderer.Render();
        // Flushes queued drawing into the image, so it must come before the PNG is written.
        SDL_RenderPresent(software.get());
    }
    renderer.SetScreenSize(previousScreen);
    const std::string file = options.pngFile.string();
    if (options.pngFile.has_parent_path()) {
        std::error_code ignored;
        // A failure here needs no report of its own, because saving into a missing folder fails
        // below and names the file.
        std::filesystem::create_directories(options.pngFile.parent_path(), ignored);
    }
    if (IMG_SavePNG(image.get(), file.c_str()) != 0) return MakeError(file + ": cannot be written (" + IMG_GetError() + ")");
    return {};
}

}  // namespace engine
