#include "app/WindowPlay.h"

#include <cstdio>

#include "app/GameSession.h"
#include "engine/render/WindowRunner.h"

using namespace engine;

int RunWindowed(const PlayOptions& options, const std::filesystem::path& executable) {
    auto started = StartGame(options, executable);
    if (!started) {
        std::fprintf(stderr, "tapquest: %s\n", started.Message().c_str());
        return 1;
    }
    Engine& engine = **started;

    Result<void> result;
    if (!options.screenshotFile.empty()) {
        OffscreenOptions offscreen;
        offscreen.pngFile = options.screenshotFile;
        offscreen.frames = options.frames >= 0 ? options.frames : 1;
        offscreen.frameTime = kFixedFrameTime;
        result = RenderOffscreen(engine, offscreen);
    } else {
        WindowOptions window;
        window.frames = options.frames;
        result = RunWindow(engine, window);
    }
    if (!result) {
        std::fprintf(stderr, "tapquest: %s\n", result.Message().c_str());
        return 1;
    }
    return 0;
}
