// Window start-up: from nothing to the first frame on the screen, for the
// engine's window (video, renderer, text, sound and the frame loop, with the
// bundled menu scene) and, in the same run, for the smallest SDL program
// that shows a frame. Timed up to the first present; closing the window
// (which waits for anything still opening) is not timed. Without a display
// both use SDL's dummy video driver, and sound whatever SDL finds.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/WindowRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

void ChooseDrivers() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
}

void BM_WindowStartupToFirstFrame(benchmark::State& state) {
    ChooseDrivers();
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    const int quiet = engine::Log::AddSink([](engine::LogLevel, const std::string&) {});
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        engine::Engine engine({TAPQUEST_SOURCE_DIR "/data", folder.root / "save"});
        if (!engine.LoadProject() || !engine.LoadScene(engine.GetProject().firstScene)) {
            state.SkipWithError("the bundled project does not load");
            break;
        }
        engine::WindowOptions options;
        options.frames = 2;
        Clock::time_point shown;
        int frames = 0;
        // The second frame begins once the first is on the screen.
        auto result = engine::RunWindow(engine, options, [&](float deltaTime) {
            if (++frames == 2) shown = Clock::now();
            engine.RunFrame(deltaTime);
        });
        if (!result) {
            state.SkipWithError(result.Message().c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
    engine::Log::RemoveSink(quiet);
}
BENCHMARK(BM_WindowStartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_MinimalSdlWindowToFirstFrame(benchmark::State& state) {
    ChooseDrivers();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        SDL_Renderer* renderer =
            window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
        if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (renderer) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        const Clock::time_point shown = Clock::now();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (!renderer) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
}
BENCHMARK(BM_MinimalSdlWindowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
