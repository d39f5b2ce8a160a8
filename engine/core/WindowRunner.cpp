/*
 * Runs the engine on SDL, either in a window or into an image file. RunWindow loops over input
 * events, one engine frame and one drawing until the player quits or the frame limit is reached;
 * RenderOffscreen runs frames of a fixed length, draws once and saves a PNG. Both lend the
 * renderer an SDL backend through BackendSwap and put the earlier screen size back afterwards. In
 * the window, the viewport set by updateScreen is what pointer positions are converted and tested
 * against, so it must be current before input is handled.
 */
#include "engine/core/WindowRunner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/content/Preferences.h"
#include "engine/input/PointerInput.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// In seconds. Game time falls behind real time when a frame takes longer than this.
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
    // The service owns the new backend from here on, while this object holds the old one. The
    // service must outlive the swap, since the destructor calls it again.
    BackendSwap(Service& service, std::unique_ptr<Backend> backend) : service(service) {
        previous = service.SetBackend(std::move(backend));
    }
    ~BackendSwap() { service.SetBackend(std::move(previous)); }
    BackendSwap(const BackendSwap&) = delete;
    BackendSwap& operator=(const BackendSwap&) = delete;

private:
    Service& service;
    // Takes its type from what SetBackend returns, so one template fits both the renderer and the
    // audio service.
    decltype(std::declval<Service&>().SetBackend(nullptr)) previous;
};

// The mouse wheel scrolls the scroll view under the pointer.
void Wheel(UiSystem& ui, Vector2 at, float steps) {
    // The first hit that leads to a scroll view takes the whole movement, so overlapping or nested
    // views do not scroll together.
    for (Graphic* hit : ui.Raycast(at))
        if (ScrollView* scroll = UiSystem::ReceiverOf<ScrollView>(*hit)) {
            // With 2 steps and a sensitivity of 10, a horizontal view scrolls by (20, 0) and any
            // other by (0, -20).
            float distance = steps * scroll->scrollSensitivity;
            scroll->ScrollBy(scroll->horizontal ? Vector2{distance, 0} : Vector2{0, -distance});
            return;
        }
}

// changeVolume rounds to tenths, so this step moves the volume by one notch.
constexpr float kVolumeStep = 0.1f;

// A given frame function replaces RunFrame entirely; it has to run the engine itself if the game
// is to advance.
void RunOneFrame(Engine& engine, const FrameFunction& frame, float deltaTime) {
    if (frame)
        frame(deltaTime);
    else
        engine.RunFrame(deltaTime);
}
}  // namespace

bool ShowsTapCursor(Engine& engine, Vector2 screenPoint, unsigned cursorLayers) {
    const std::vector<Graphic*> hits = engine.Service<UiSystem>().Raycast(screenPoint);
    // Only the front graphic counts: a plain panel over a tappable object gives no hand, because
    // the UI covers the world.
    if (!hits.empty()) return UiSystem::ReceiverOf<Button>(*hits.front()) != nullptr;
    const SceneObject* target = engine.Service<PointerInput>().TapReceiverAt(screenPoint).Get();
    // The range test comes before the shift, as shifting a 32-bit mask by a negative amount or by
    // 32 and more is undefined. With cursorLayers 4 (bit 2 set), an object on layer 2 shows the
    // hand and one on layer 1 does not.
    return target && target->Layer() >= 0 && target->Layer() < 32 && ((cursorLayers >> target->Layer()) & 1u);
}

Rect LetterboxViewport(Vector2 output, float aspect) {
    // At least one pixel each way, so the division by h holds and the view is never empty, even
    // for an output of size 0.
    const float w = std::max(1.0f, std::round(output.x)), h = std::max(1.0f, std::round(output.y));
    // An aspect of 0 or less means no fixed shape: the view fills the output.
    if (aspect <= 0) return {0, 0, w, h};
    if (w / h > aspect) {
        const float width = std::max(1.0f, std::round(h * aspect));
        return {std::floor((w - width) / 2), 0, width, h};
    }
    const float height = std::max(1.0f, std::round(w / aspect));
    return {0, std::floor((h - height) / 2), w, height};
}

// Locals are released in reverse order, which the SDL objects depend on: backends first, then the
// SDL renderer, the window and last the video subsystem. Keep the declarations in this order.
Result<void> RunWindow(Engine& engine, const WindowOptions& options, const FrameFunction& frame) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return NoWindow(SDL_GetError());
    // Declared before the window and the renderer so that the subsystem closes after them, on
    // every return path.
    struct VideoGuard {
        ~VideoGuard() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
    } videoGuard;
    // Without a display SDL falls back to a driver that shows nothing; a
    // player would see no window, so that is no display unless asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A run with SDL_VIDEODRIVER=dummy goes on, since the names match; the same driver picked by
    // SDL itself ends the run with an error.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy" ||
                   std::string(driver) == "evdev") &&
        !(asked && std::string(asked) == driver))
        return NoWindow(std::string("no display (SDL chose the '") + driver + "' video driver)");
    Preferences& preferences = engine.Service<Preferences>();
    // A stored size that no longer makes sense (edited by hand) gives way to the default.
    int width = preferences.GetInt(kWindowWidthKey, options.width);
    int height = preferences.GetInt(kWindowHeightKey, options.height);
    // Width and height fall back together: a stored 50x800 gives the default for both, not a mix
    // of the two.
    if (width < 64 || height < 64 || width > 16384 || height > 16384) {
        width = options.width;
        height = options.height;
    }
    bool fullscreen = preferences.GetInt(kWindowFullscreenKey, 0) != 0;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0)),
        SDL_DestroyWindow);
    if (!window) return NoWindow(SDL_GetError());
    // Vsync paces the loop, which has no delay of its own. Software drawing is tried only when no
    // accelerated renderer can be made.
    SDL_Renderer* made = SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!made) made = SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE);
    if (!made) return NoWindow(SDL_GetError());
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdlRenderer(made, SDL_DestroyRenderer);

    Renderer& renderer = engine.Service<Renderer>();
    UiSystem& ui = engine.Service<UiSystem>();
    engine.Service<DebugOverlay>();
    const Vector2 previousScreen = renderer.ScreenSize();
    {
        // This backend draws through sdlRenderer, so the enclosing block ends, and the old backend
        // returns, while the SDL renderer still exists.
        BackendSwap<Renderer, RenderBackend> drawing(renderer,
                                                     std::make_unique<SdlRenderBackend>(sdlRenderer.get(), options.fontPath));
        Audio& audio = engine.Service<Audio>();
        BackendSwap<Audio, AudioBackend> sound(audio, std::make_unique<SdlAudioBackend>());
        // The stored volume holds for this run only; the engine gets its earlier one back after
        // the loop.
        const float previousVolume = audio.MasterVolume();
        audio.SetMasterVolume(preferences.GetFloat(kVolumeKey, 1));
        PointerInput& pointer = engine.Service<PointerInput>();

        // The view: the game's aspect inside the renderer's output, in pixels.
        Rect viewport;
        // Has to run after every change of the output size. It measures the renderer's output, not
        // the window, because on high-density displays the output has more pixels than the window
        // has points. Layout comes last, after the new screen size is set.
        auto updateScreen = [&] {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(sdlRenderer.get(), &w, &h);
            viewport = LetterboxViewport({static_cast<float>(w), static_cast<float>(h)}, options.aspect);
            const SDL_Rect pixels{static_cast<int>(viewport.x), static_cast<int>(viewport.y),
                                  static_cast<int>(viewport.width), static_cast<int>(viewport.height)};
            SDL_RenderSetViewport(sdlRenderer.get(), &pixels);
            renderer.SetScreenSize(viewport.Size());
            ui.UpdateLayout();
        };
        // Window coordinates (y down, in points) to screen pixels of the view (y up).
        auto toScreen = [&](int x, int y) {
            // In an 800x600 window with a 1600x1200 output and no bars, the point (10, 20) becomes
            // px 21 and py 41, and so (21, 1159). The added half aims at the middle of the point.
            // The bars are subtracted, so a position on the left bar has a negative x.
            int ww = 1, wh = 1, ow = 1, oh = 1;
            SDL_GetWindowSize(window.get(), &ww, &wh);
            SDL_GetRendererOutputSize(sdlRenderer.get(), &ow, &oh);
            const float px = (static_cast<float>(x) + 0.5f) * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1));
            const float py = (static_cast<float>(y) + 0.5f) * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1));
            return Vector2{px - viewport.x, viewport.height - (py - viewport.y)};
        };
        // The right and top edges are excluded, so a view 540 wide accepts x from 0 up to, but not
        // including, 540.
        auto inView = [&](Vector2 screen) {
            return screen.x >= 0 && screen.y >= 0 && screen.x < viewport.width && screen.y < viewport.height;
        };
        // Remembers the size of a window that is not full screen.
        auto storeSize = [&] {
            // The desktop full-screen flag contains this bit, so both kinds of full screen are
            // caught and the display's size never replaces the window's.
            if (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) return;
            int w = 0, h = 0;
            SDL_GetWindowSize(window.get(), &w, &h);
            // The default of -1 matches no real size, so the first store goes through even when
            // nothing was saved.
            if (w == preferences.GetInt(kWindowWidthKey, -1) && h == preferences.GetInt(kWindowHeightKey, -1)) return;
            preferences.SetInt(kWindowWidthKey, w);
            preferences.SetInt(kWindowHeightKey, h);
        };
        auto changeVolume = [&](float step) {
            // Rounding to tenths keeps repeated steps from drifting and brings odd values onto the
            // grid: 0.72 plus 0.1 becomes 0.8. The preference is read back from the service, so it
            // records the volume actually in force.
            audio.SetMasterVolume(std::round((audio.MasterVolume() + step) * 10) / 10);
            preferences.SetFloat(kVolumeKey, audio.MasterVolume());
        };
        // Until this first call the viewport is not set, and no press could be tested against it.
        updateScreen();

        // Either cursor may be null where the system has none; the switch in the loop then stays
        // off and the guard skips it.
        SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        SDL_Cursor* hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        struct CursorGuard {
            SDL_Cursor* a;
            SDL_Cursor* b;
            ~CursorGuard() {
                if (a) SDL_FreeCursor(a);
                if (b) SDL_FreeCursor(b);
            }
        } cursorGuard{arrow, hand};
        bool showingHand = false;
        // False until the mouse first moves and again once it leaves, so a stale or unset
        // pointerAt never brings up the hand.
        bool pointerInWindow = false;
        Vector2 pointerAt;

        Uint64 last = SDL_GetPerformanceCounter();
        bool running = true;
        // A negative frame limit means no limit, and 0 runs no frame at all.
        for (long long count = 0; running && (options.frames < 0 || count < options.frames); ++count) {
            SDL_Event event;
            // The queue is emptied before the frame runs, so the frame sees all input that has
            // arrived.
            while (SDL_PollEvent(&event)) {
                switch (event.type) {
                    // Only clears the flag: events still queued are handled, and the loop then
                    // ends before another frame runs.
                    case SDL_QUIT: running = false; break;
                    case SDL_WINDOWEVENT:
                        // SDL sends this for changes made by the program as well as by the player,
                        // so switching full screen arrives here too.
                        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                            updateScreen();
                            storeSize();
                        }
                        if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointerInWindow = false;
                        break;
                    case SDL_KEYDOWN:
                        if (event.key.keysym.sym == SDLK_ESCAPE) running = false;
                        if (event.key.keysym.sym == SDLK_F1) renderer.overlayEnabled = !renderer.overlayEnabled;
                        if (event.key.keysym.sym == SDLK_F11) {
                            fullscreen = !fullscreen;
                            SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                            // Read at the next start to open the window in the same mode.
                            preferences.SetInt(kWindowFullscreenKey, fullscreen ? 1 : 0);
                            updateScreen();
                        }
                        if (event.key.keysym.sym == SDLK_MINUS || event.key.keysym.sym == SDLK_KP_MINUS)
                            changeVolume(-kVolumeStep);
                        // The equals key counts as plus because on many keyboards plus is the same
                        // key with Shift.
                        if (event.key.keysym.sym == SDLK_PLUS || event.key.keysym.sym == SDLK_EQUALS ||
                            event.key.keysym.sym == SDLK_KP_PLUS)
                            changeVolume(kVolumeStep);
                        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                            ui.SubmitSelected();
                        if (event.key.keysym.sym == SDLK_TAB) ui.MoveSelection((event.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
                        break;
                    // Touch reaches us as mouse events too (SDL's default).
                    // A press on the bars beside the view reaches nothing; moves and
                    // releases go on, so a gesture that leaves the view still ends.
                    case SDL_MOUSEBUTTONDOWN:
                        if (event.button.button == SDL_BUTTON_LEFT && inView(toScreen(event.button.x, event.button.y)))
                            pointer.Press(toScreen(event.button.x, event.button.y));
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (event.button.button == SDL_BUTTON_LEFT) pointer.Release(toScreen(event.button.x, event.button.y));
                        break;
                    case SDL_MOUSEMOTION:
                        pointerAt = toScreen(event.motion.x, event.motion.y);
                        pointerInWindow = true;
                        pointer.Move(pointerAt);
                        break;
                    case SDL_MOUSEWHEEL: {
                        int x = 0, y = 0;
                        // The wheel is applied where the mouse is now, which is asked of SDL
                        // instead of taken from the last motion event.
                        SDL_GetMouseState(&x, &y);
                        Wheel(ui, toScreen(x, y), event.wheel.preciseY);
                        break;
                    }
                    default: break;
                }
            }
            if (!running) break;
            Uint64 now = SDL_GetPerformanceCounter();
            float elapsed = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
            // Moved on by the full elapsed time even when the frame is shortened: after a 2 s
            // stall the game advances 0.1 s and the rest is dropped, not caught up later.
            last = now;
            // The first frame, and frames after a stall, run as one ordinary frame.
            float deltaTime = count == 0 || elapsed <= 0 ? 1.0f / 60.0f : std::min(elapsed, kLongestFrame);
            RunOneFrame(engine, frame, deltaTime);
            // Things move under a still mouse too: asked again every frame.
            const bool overTappable = pointerInWindow && inView(pointerAt) &&
                                      ShowsTapCursor(engine, pointerAt, options.cursorLayers);
            // The cursor is set only when the answer changes, not once per frame.
            if (overTappable != showingHand && arrow && hand) {
                SDL_SetCursor(overTappable ? hand : arrow);
                showingHand = overTappable;
            }
            renderer.Render();
            SDL_RenderPresent(sdlRenderer.get());
        }
        // Restored in the service only; the player's choice stays in the preferences.
        audio.SetMasterVolume(previousVolume);
    }
    renderer.SetScreenSize(previousScreen);
    return {};
}

// Needs neither a window nor a display: a software renderer draws straight into a surface in
// memory. Frames take options.frameTime each, whatever the real time, so the clock of the machine
// does not affect the result.
Result<void> RenderOffscreen(Engine& engine, const OffscreenOptions& options, const FrameFunction& frame) {
    if (options.width <= 0 || options.height <= 0) return MakeError("--screenshot: the image needs a size above 0");
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> image(
        SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!image) return MakeError(std::string("--screenshot: cannot make an image: ") + SDL_GetError());
    // Draws into the pixels of the image, so it is declared after it and released before it.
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
        // Frames only advance the game; drawing happens once, after the last. With 0 frames the
        // picture shows the state as it was on entry.
        for (long long i = 0; i < options.frames; ++i) RunOneFrame(engine, frame, options.frameTime);
        renderer.Render();
        // Carries out drawing commands SDL may still hold back, so the surface is complete before
        // it is saved.
        SDL_RenderPresent(software.get());
    }
    renderer.SetScreenSize(previousScreen);
    const std::string file = options.pngFile.string();
    if (options.pngFile.has_parent_path()) {
        // A folder that cannot be made is not reported here; saving then fails and returns an
        // error naming the file.
        std::error_code ignored;
        std::filesystem::create_directories(options.pngFile.parent_path(), ignored);
    }
    if (IMG_SavePNG(image.get(), file.c_str()) != 0) return MakeError(file + ": cannot be written (" + IMG_GetError() + ")");
    return {};
}

}  // namespace engine
