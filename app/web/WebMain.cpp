// The browser build's start: the page (app/web/index.html) loads this with
// the game's data folder packed beside it. The persistent folder lives in
// the browser's IndexedDB (emscripten's IDBFS), read in before the game
// starts and written back after every file the game writes, so a save and
// the preferences outlive the page. The page has no loop to block in: the
// browser calls Frame() once per animation frame.
//
// The page reads the game through the functions at the end (the browser
// test does too): the state as JSON, where an object or a world point is
// on the page, and the time the frames take.
#include <emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/base/Files.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/FrameStats.h"
#include "engine/core/GameWindow.h"
#include "engine/core/StateDump.h"
#include "engine/input/BackKey.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/UiRect.h"

using namespace engine;

namespace {

constexpr const char* kDataFolder = "/data";
constexpr const char* kSaveFolder = "/save";

struct WebGame {
    PlayOptions options;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameWindow> window;
    bool failed = false;
    // The browser's own time spent in the game, for the page's figures:
    // the game's frames alone (what --frame-stats measures natively) and
    // whole steps (with the events and the drawing), since the last look.
    FrameStats frameTimes;
    FrameStats stepTimes;
    long long frames = 0;
};

WebGame* game = nullptr;

void Fail(const std::string& message) {
    std::fprintf(stderr, "tapquest: %s\n", message.c_str());
    game->failed = true;
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.tapquestFailed) Module.tapquestFailed(UTF8ToString($0)); }, message.c_str());
}

void Start() {
    auto started = StartGame(game->options, kDataFolder);
    if (!started) return Fail(started.Message());
    game->engine = std::move(*started);
    Engine& engine = *game->engine;
    WindowOptions window;
    // The walkable ground takes taps everywhere; the hand cursor marks what can be used.
    window.cursorLayers = ~engine.GetProject().LayerMask({"Ground"});
    auto opened = GameWindow::Open(engine, window, [&engine](float deltaTime) {
        const double before = emscripten_get_now();
        engine.RunFrame(deltaTime);
        game->frameTimes.Add(game->frames, (emscripten_get_now() - before) / 1000, engine.ActiveScene().Name());
    });
    if (!opened) return Fail(opened.Message());
    game->window = std::move(*opened);
    EM_ASM({ if (Module.tapquestStarted) Module.tapquestStarted(); });
}

void Frame() {
    if (!game->window) {
        // The page's storage comes in first, so "continue" sees the save.
        if (!EM_ASM_INT({ return Module.tapquestStorageReady ? 1 : 0; })) return;
        Start();
        if (!game->window) return;
    }
    const double before = emscripten_get_now();
    const bool goesOn = game->window->Step();
    game->stepTimes.Add(game->frames, (emscripten_get_now() - before) / 1000, game->engine->ActiveScene().Name());
    ++game->frames;
    if (goesOn) return;
    // The player chose to quit: the page says so and offers a new start.
    emscripten_cancel_main_loop();
    game->window.reset();
    EM_ASM({ if (Module.tapquestEnded) Module.tapquestEnded(); });
}

// Every file write reaches the browser's storage; writes during a copy make
// another copy follow, so the last one always lands.
void Persist(const std::filesystem::path& file) {
    if (file.string().rfind(std::string(kSaveFolder) + "/", 0) != 0) return;
    EM_ASM({ Module.tapquestPersist(); });
}

std::string& Answer() {
    static std::string answer;
    return answer;
}

SceneObject* FindByPath(const std::string& path) {
    if (!game || !game->engine) return nullptr;
    for (Scene* scene : game->engine->LoadedScenes())
        if (SceneObject* found = scene->Find(path)) return found;
    return nullptr;
}

}  // namespace

int main() {
    game = new WebGame;
    game->options.dataFolder = kDataFolder;
    game->options.saveFolder = kSaveFolder;
    SetWrittenHook(&Persist);
    EM_ASM(
        {
            FS.mkdir(UTF8ToString($0));
            FS.mount(IDBFS, {}, UTF8ToString($0));
            Module.tapquestSyncs = 0;
            let busy = false;
            let again = false;
            Module.tapquestPersist = function() {
                if (busy) {
                    again = true;
                    return;
                }
                busy = true;
                FS.syncfs(false, function(error) {
                    busy = false;
                    if (error) console.error("tapquest: the save could not be stored in the browser: " + error);
                    else Module.tapquestSyncs++;
                    if (again) {
                        again = false;
                        Module.tapquestPersist();
                    }
                });
            };
            Module.tapquestPersistPending = function() { return busy || again; };
            FS.syncfs(true, function(error) {
                if (error) console.error("tapquest: the browser's storage could not be read: " + error);
                Module.tapquestStorageReady = true;
            });
        },
        kSaveFolder);
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}

// The back gesture or key of the browser (the page turns it into this).
extern "C" EMSCRIPTEN_KEEPALIVE void tapquest_back() {
    if (game && game->engine) game->engine->Service<BackKey>().Press();
}

// The whole state, as --dump-state writes it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapquest_state() {
    Answer() = game && game->engine ? DumpState(*game->engine).dump() : "null";
    return Answer().c_str();
}

// The active scene's name, or null before the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapquest_scene() {
    Answer() = game && game->engine ? nlohmann::json(game->engine->ActiveScene().Name()).dump() : "null";
    return Answer().c_str();
}

// One object as the state has it (DumpObject), or null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapquest_object(const char* path) {
    SceneObject* object = FindByPath(path);
    Answer() = object ? DumpObject(*object).dump() : "null";
    return Answer().c_str();
}

// The paths of the objects active in the hierarchy that start with `prefix`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapquest_paths(const char* prefix) {
    nlohmann::json paths = nlohmann::json::array();
    const std::string wanted = prefix;
    std::function<void(const SceneObject&)> visit = [&](const SceneObject& object) {
        if (!object.ActiveInHierarchy()) return;
        if (const std::string path = object.Path(); path.rfind(wanted, 0) == 0) paths.push_back(path);
        for (const auto& child : object.Children()) visit(*child);
    };
    if (game && game->engine)
        for (Scene* scene : game->engine->LoadedScenes())
            for (const auto& root : scene->Roots()) visit(*root);
    Answer() = paths.dump();
    return Answer().c_str();
}

// Where the object at `path` shows on the page, in CSS pixels from the
// canvas's top-left: a UI element's middle, or a world object's position
// through the view camera; null when there is no such object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapquest_where(const char* path) {
    Answer() = "null";
    SceneObject* object = FindByPath(path);
    if (!object || !game->window) return Answer().c_str();
    Vector2 screen;
    if (const UiRect* rect = object->FindComponent<UiRect>()) {
        const Rect area = rect->ScreenRect();
        screen = {area.x + area.width / 2, area.y + area.height / 2};
    } else if (Camera* camera = game->engine->Service<Screen>().ViewCamera()) {
        screen = camera->WorldToScreen(object->GetTransform().Position()).XY();
    } else {
        return Answer().c_str();
    }
    const Vector2 page = game->window->ScreenToWindow(screen);
    Answer() = nlohmann::json::array({page.x, page.y}).dump();
    return Answer().c_str();
}

// Where the world point (x, y) shows on the page, as tapquest_where's; null
// without a view camera.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapquest_world_point(float x, float y) {
    Answer() = "null";
    Camera* camera = game && game->window ? game->engine->Service<Screen>().ViewCamera() : nullptr;
    if (!camera) return Answer().c_str();
    const Vector2 page = game->window->ScreenToWindow(camera->WorldToScreen({x, y, 0}).XY());
    Answer() = nlohmann::json::array({page.x, page.y}).dump();
    return Answer().c_str();
}

// The browser's time spent in the game since the last call (which starts
// the next count): the frames, and the mean, median and 99th percentile in
// milliseconds of the game's frames (logic, as --frame-stats times them
// natively) and of whole steps (with the events and the drawing). The
// browser's clock may be coarse (a tenth of a millisecond): over many
// frames the mean still holds.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapquest_timing() {
    if (!game) return "null";
    const FrameStats::Summary frame = std::exchange(game->frameTimes, {}).Summarize();
    const FrameStats::Summary step = std::exchange(game->stepTimes, {}).Summarize();
    Answer() = nlohmann::json{{"frames", frame.frames},
                              {"frameMeanMs", frame.mean * 1e3},
                              {"frameMedianMs", frame.median * 1e3},
                              {"frame99Ms", frame.percentile99 * 1e3},
                              {"stepMeanMs", step.mean * 1e3},
                              {"stepMedianMs", step.median * 1e3},
                              {"step99Ms", step.percentile99 * 1e3}}
                   .dump();
    return Answer().c_str();
}
