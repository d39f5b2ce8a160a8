/*
 * Runs the engine in an SDL window: it turns SDL events into calls on the engine's services, runs
 * a frame, draws it and presents it. Open builds the parts in the order they depend on each other
 * and returns an error if no window or renderer can be made; the caller then repeats Step until it
 * returns false. The viewport, recomputed when the output size changes, is shared by drawing,
 * pointer conversion and the cursor test. The render and audio backends are swapped in for the
 * window's lifetime, and closing it restores the earlier ones along with the screen size and
 * volume.
 */
#include "engine/core/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/content/Preferences.h"
#include "engine/core/BackendSwap.h"
#include "engine/core/Engine.h"
#include "engine/input/BackKey.h"
#include "engine/input/PointerInput.h"
#include "engine/input/SdlPointerEvents.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// In seconds. After a stall of 2 s the game advances by 0.1 s instead of jumping ahead.
constexpr float kLongestFrame = 0.1f;
constexpr float kVolumeStep = 0.1f;

Error NoWindow(const std::string& why) {
    return MakeError("cannot open a window (" + why +
                     "). Without a display, run with --headless, or render to an image with "
                     "--screenshot FILE --frames N.");
}

// The mouse wheel scrolls the scroll view under the pointer.
void Wheel(UiSystem& ui, Vector2 at, float steps) {
    // The first hit with a scroll view as receiver takes the wheel and ends the search, so nested
    // views do not scroll together. With a sensitivity of 20, one step up scrolls a horizontal
    // view by {20, 0} and any other by {0, -20}.
    for (Graphic* hit : ui.Raycast(at))
        if (ScrollView* scroll = UiSystem::ReceiverOf<ScrollView>(*hit)) {
            float distance = steps * scroll->scrollSensitivity;
            scroll->ScrollBy(scroll->horizontal ? Vector2{distance, 0} : Vector2{0, -distance});
            return;
        }
}

// Ties SDL's video and event subsystems to a lifetime. It may exist only after SDL_InitSubSystem
// has succeeded, so that the quit matches an init; a copy would quit twice.
struct VideoGuard {
    VideoGuard() = default;
    VideoGuard(const VideoGuard&) = delete;
    VideoGuard& operator=(const VideoGuard&) = delete;
    ~VideoGuard() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
};

// Owns the two system cursors. Either may stay null when SDL cannot create it, and Step then
// leaves the cursor as it is.
struct CursorGuard {
    SDL_Cursor* arrow = nullptr;
    SDL_Cursor* hand = nullptr;
    CursorGuard() = default;
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;
    ~CursorGuard() {
        if (arrow) SDL_FreeCursor(arrow);
        if (hand) SDL_FreeCursor(hand);
    }
};
}  // namespace

// Everything an open window holds, plus the event handling that works on it. Open fills it step by
// step, so the members after the services start empty and an early return releases just what was
// made. It keeps references to the engine and its services, so the engine must outlive the window.
struct GameWindow::Parts {
    Parts(Engine& engine, const WindowOptions& options, FrameFunction frame)
        : engine(engine),
          options(options),
          frame(std::move(frame)),
          preferences(engine.Service<Preferences>()),
          renderer(engine.Service<Renderer>()),
          ui(engine.Service<UiSystem>()),
          audio(engine.Service<Audio>()),
          pointer(engine.Service<PointerInput>()) {}

    Engine& engine;
    const WindowOptions options;
    const FrameFunction frame;
    Preferences& preferences;
    Renderer& renderer;
    UiSystem& ui;
    Audio& audio;
    PointerInput& pointer;

    // Destroyed in the reverse order: the cursors, the renderer, the window, then SDL's video.
    std::optional<VideoGuard> video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdlRenderer{nullptr, SDL_DestroyRenderer};
    CursorGuard cursors;
    // Declared after the SDL renderer because the render backend holds a raw pointer to it: on
    // destruction the backend leaves the service before the renderer goes.
    std::unique_ptr<BackendSwap<Renderer, RenderBackend>> drawing;
    std::unique_ptr<BackendSwap<Audio, AudioBackend>> sound;

    // The screen size and master volume from before the window opened, for the destructor to put
    // back.
    Vector2 previousScreen;
    float previousVolume = 1;
    bool fullscreen = false;
    // The view: the game's aspect inside the renderer's output, in pixels.
    Rect viewport;
    SdlPointerEvents pointerEvents;
    // The cursor set last, so SDL is called just when it has to change.
    bool showingHand = false;
    bool pointerInWindow = false;
    Vector2 pointerAt;
    // The performance counter at the previous step, and below it the number of frames run so far.
    Uint64 last = 0;
    long long count = 0;
    bool running = true;

    // Fits the view to the current output size. It needs the SDL renderer, and must run again
    // whenever the output size changes, or drawing and pointer positions would disagree. The
    // layout comes last, once the renderer has the new screen size.
    void UpdateScreen() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdlRenderer.get(), &w, &h);
        viewport = LetterboxViewport({static_cast<float>(w), static_cast<float>(h)}, options.aspect);
        const SDL_Rect pixels{static_cast<int>(viewport.x), static_cast<int>(viewport.y),
                              static_cast<int>(viewport.width), static_cast<int>(viewport.height)};
        SDL_RenderSetViewport(sdlRenderer.get(), &pixels);
        renderer.SetScreenSize(viewport.Size());
        ui.UpdateLayout();
    }
    // Scale from window points to output pixels.
    Vector2 PixelsPerPoint() const {
        // On a high-density display the output has more pixels than the window has points: 800
        // points over 1600 pixels give a scale of 2. The lower bound of 1 avoids dividing by a
        // window size of zero.
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window.get(), &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer.get(), &ow, &oh);
        return {static_cast<float>(ow) / static_cast<float>(std::max(ww, 1)),
                static_cast<float>(oh) / static_cast<float>(std::max(wh, 1))};
    }
    // Window coordinates (y down, in points) to screen pixels of the view
    // (y up). The mouse's whole points name a pixel: its middle is meant.
    Vector2 ToScreen(float x, float y, bool pixel = true) const {
        // With a scale of 2 and a view at (0, 100) that is 900 high, the mouse at (10, 60) means
        // pixel (21, 121), which becomes (21, 879) on the screen. Finger positions are not whole
        // points, so they get no half-point shift.
        const Vector2 scale = PixelsPerPoint();
        const float middle = pixel ? 0.5f : 0.0f;
        const float px = (x + middle) * scale.x;
        const float py = (y + middle) * scale.y;
        return Vector2{px - viewport.x, viewport.height - (py - viewport.y)};
    }
    // The view in window points: SDL measures fingers in the renderer's viewport.
    Rect ViewInWindow() const {
        const Vector2 scale = PixelsPerPoint();
        return {viewport.x / scale.x, viewport.y / scale.y, viewport.width / scale.x, viewport.height / scale.y};
    }
    bool InView(Vector2 screen) const {
        // The far edges are excluded: in a view 1600 wide, x = 1599.5 is inside and x = 1600 is
        // not.
        return screen.x >= 0 && screen.y >= 0 && screen.x < viewport.width && screen.y < viewport.height;
    }
    // Remembers the size of a window that is not full screen.
    void StoreSize() {
        // The desktop full-screen mode contains this flag's bit, so one test covers both modes.
        // Without it, the display's size would replace the size to return to.
        if (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        // The default of -1 matches no real size, so the first size is stored, while an unchanged
        // one writes nothing.
        if (w == preferences.GetInt(kWindowWidthKey, -1) && h == preferences.GetInt(kWindowHeightKey, -1)) return;
        preferences.SetInt(kWindowWidthKey, w);
        preferences.SetInt(kWindowHeightKey, h);
    }
    void ChangeVolume(float step) {
        // Rounding to tenths keeps repeated steps from piling up float error: 0.7 + 0.1 is scaled
        // to about 8, rounded and divided back to 0.8. The preference then stores what the audio
        // service reports, not the requested value.
        audio.SetMasterVolume(std::round((audio.MasterVolume() + step) * 10) / 10);
        preferences.SetFloat(kVolumeKey, audio.MasterVolume());
    }
    void Key(const SDL_Keysym& key) {
        if (key.sym == SDLK_ESCAPE) engine.Service<BackKey>().Press();
        if (key.sym == SDLK_F1) renderer.overlayEnabled = !renderer.overlayEnabled;
        if (key.sym == SDLK_F11) {
            fullscreen = !fullscreen;
            SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            preferences.SetInt(kWindowFullscreenKey, fullscreen ? 1 : 0);
            // Refits the view at once, without waiting for SDL's size event.
            UpdateScreen();
        }
        if (key.sym == SDLK_MINUS || key.sym == SDLK_KP_MINUS) ChangeVolume(-kVolumeStep);
        // The equals key counts as plus, so layouts that have both on one key need no Shift.
        if (key.sym == SDLK_PLUS || key.sym == SDLK_EQUALS || key.sym == SDLK_KP_PLUS) ChangeVolume(kVolumeStep);
        if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) ui.SubmitSelected();
        if (key.sym == SDLK_TAB) ui.MoveSelection((key.mod & KMOD_SHIFT) ? -1 : 1);
    }
    // Mouse and fingers become the one pointer (SdlPointerEvents.h). A
    // press on the bars beside the view reaches nothing; moves and releases
    // go on, so a gesture that leaves the view still ends.
    void Pointer(const SDL_Event& event) {
        // Empty when the event makes no pointer action, which is why whole groups of events can be
        // passed in without sorting them first.
        const auto action = pointerEvents.Translate(event, ViewInWindow());
        if (!action) return;
        const Vector2 at = ToScreen(action->x, action->y, !action->byFinger);
        switch (action->kind) {
            case SdlPointerEvents::Kind::Press:
                if (!action->outside && InView(at)) pointer.Press(at);
                break;
            case SdlPointerEvents::Kind::Move:
                // A finger shows no cursor: only the mouse hovers.
                pointerInWindow = !action->byFinger;
                pointerAt = at;
                pointer.Move(at);
                break;
            case SdlPointerEvents::Kind::Release: pointer.Release(at); break;
        }
    }
    void Event(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: running = false; break;
            case SDL_WINDOWEVENT:
                // SDL sends this event for resizes by the player and by the program alike, so one
                // branch handles both.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateScreen();
                    StoreSize();
                }
                if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointerInWindow = false;
                Pointer(event);
                break;
            case SDL_KEYDOWN: Key(event.key.keysym); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: Pointer(event); break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                // The wheel position comes from the mouse state, in the window points that
                // ToScreen expects. The precise step count keeps the fractions that trackpads
                // report.
                SDL_GetMouseState(&x, &y);
                Wheel(ui, ToScreen(static_cast<float>(x), static_cast<float>(y)), event.wheel.preciseY);
                break;
            }
            default: break;
        }
    }
};

GameWindow::GameWindow(std::unique_ptr<Parts> parts) : parts(std::move(parts)) {}

Result<std::unique_ptr<GameWindow>> GameWindow::Open(Engine& engine, const WindowOptions& options,
                                                     FrameFunction frame) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return NoWindow(SDL_GetError());
    auto parts = std::make_unique<Parts>(engine, options, std::move(frame));
    // Armed only now that SDL has started: from here on, each early return shuts the video down
    // again through the parts.
    parts->video.emplace();
    // Without a display SDL falls back to a driver that shows nothing; a
    // player would see no window, so that is no display unless asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Only an exact match with the environment variable counts as asked for: "dummy" goes on when
    // the variable says "dummy" and fails when it is unset.
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy" ||
                   std::string(driver) == "evdev") &&
        !(asked && std::string(asked) == driver))
        return NoWindow(std::string("no display (SDL chose the '") + driver + "' video driver)");
    Preferences& preferences = parts->preferences;
    // A stored size that no longer makes sense (edited by hand) gives way to the default.
    int width = preferences.GetInt(kWindowWidthKey, options.width);
    int height = preferences.GetInt(kWindowHeightKey, options.height);
    // One bad side replaces both, so a stored 50 x 600 opens at the default width and height and
    // not at a mix of the two.
    if (width < 64 || height < 64 || width > 16384 || height > 16384) {
        width = options.width;
        height = options.height;
    }
    parts->fullscreen = preferences.GetInt(kWindowFullscreenKey, 0) != 0;
    parts->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                         height,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                             (parts->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0)));
    if (!parts->window) return NoWindow(SDL_GetError());
    // Step has no delay of its own; waiting for the display's refresh is what paces the frames.
    SDL_Renderer* made =
        SDL_CreateRenderer(parts->window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without a usable graphics driver the game still opens. This renderer is not asked to wait
    // for the refresh, so frames may come faster.
    if (!made) made = SDL_CreateRenderer(parts->window.get(), -1, SDL_RENDERER_SOFTWARE);
    if (!made) return NoWindow(SDL_GetError());
    parts->sdlRenderer.reset(made);

    // The returned reference is not needed; the call makes sure the overlay service exists.
    engine.Service<DebugOverlay>();
    // Must be read before UpdateScreen below replaces it.
    parts->previousScreen = parts->renderer.ScreenSize();
    parts->drawing = std::make_unique<BackendSwap<Renderer, RenderBackend>>(
        parts->renderer, std::make_unique<SdlRenderBackend>(parts->sdlRenderer.get(), options.fontPath));
    parts->sound =
        std::make_unique<BackendSwap<Audio, AudioBackend>>(parts->audio, std::make_unique<SdlAudioBackend>());
    // Likewise read before the stored volume takes its place.
    parts->previousVolume = parts->audio.MasterVolume();
    parts->audio.SetMasterVolume(preferences.GetFloat(kVolumeKey, 1));
    // Needs the renderer and its backend in place, and must come before the first events, whose
    // positions are converted with the viewport.
    parts->UpdateScreen();
    parts->cursors.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    parts->cursors.hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    parts->last = SDL_GetPerformanceCounter();
    return std::unique_ptr<GameWindow>(new GameWindow(std::move(parts)));
}

GameWindow::~GameWindow() {
    // The volume goes back to the audio service alone; the player's choice stays in the
    // preferences for the next start. The backends are dropped by hand so that the old screen size
    // is set once the earlier render backend is back.
    parts->audio.SetMasterVolume(parts->previousVolume);
    parts->sound.reset();
    parts->drawing.reset();
    parts->renderer.SetScreenSize(parts->previousScreen);
}

// Returns whether a further call would run another frame. A negative frame limit means none; with
// a limit of 3 the third call still runs its frame but returns false, and with 0 no frame runs.
bool GameWindow::Step() {
    Parts& p = *parts;
    if (!p.running || (p.options.frames >= 0 && p.count >= p.options.frames)) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) p.Event(event);
    // A closed window ends the run here, before another frame is simulated.
    if (!p.running) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float elapsed = static_cast<float>(now - p.last) / static_cast<float>(SDL_GetPerformanceFrequency());
    // Taken before the frame runs, so the next measurement includes this frame's work and its wait
    // in present.
    p.last = now;
    // The first frame, and frames after a stall, run as one ordinary frame.
    const float deltaTime = p.count == 0 || elapsed <= 0 ? 1.0f / 60.0f : std::min(elapsed, kLongestFrame);
    // A supplied function replaces RunFrame entirely, so advancing the engine is up to it.
    if (p.frame)
        p.frame(deltaTime);
    else
        p.engine.RunFrame(deltaTime);
    ++p.count;
    // The frame that asks to quit is still drawn and presented; the return value below then ends
    // the loop.
    if (p.engine.QuitRequested()) p.running = false;
    // Things move under a still mouse too: asked again every frame.
    const bool overTappable = p.pointerInWindow && p.InView(p.pointerAt) &&
                              ShowsTapCursor(p.engine, p.pointerAt, p.options.cursorLayers);
    if (overTappable != p.showingHand && p.cursors.arrow && p.cursors.hand) {
        SDL_SetCursor(overTappable ? p.cursors.hand : p.cursors.arrow);
        p.showingHand = overTappable;
    }
    p.renderer.Render();
    SDL_RenderPresent(p.sdlRenderer.get());
    return p.running && (p.options.frames < 0 || p.count < p.options.frames);
}

// The inverse of ToScreen, without the half-point shift. With a scale of 2 and a view at (0, 100)
// that is 900 high, (21, 879) gives pixel (21, 121) and window point (10.5, 60.5), the middle of
// the point the mouse would report as (10, 60).
Vector2 GameWindow::ScreenToWindow(Vector2 screen) const {
    const Vector2 scale = parts->PixelsPerPoint();
    const float px = screen.x + parts->viewport.x;
    const float py = parts->viewport.height - screen.y + parts->viewport.y;
    return {px / scale.x, py / scale.y};
}

}  // namespace engine
