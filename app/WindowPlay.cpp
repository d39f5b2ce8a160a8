#include "app/WindowPlay.h"

#include <cstdio>

#include "app/GameSession.h"
#include "app/StateDumps.h"
#include "engine/base/Files.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/core/WindowRunner.h"

using namespace engine;

int RunWindowed(const PlayOptions& options, const std::filesystem::path& executable) {
    // The recording is written when play ends; a file that cannot be written
    // is refused now, before anything is played for nothing.
    if (!options.recordFile.empty()) {
        if (auto writable = CheckWritable(options.recordFile); !writable) {
            std::fprintf(stderr, "tapquest: --record: %s\n", writable.Message().c_str());
            return 1;
        }
    }
    std::optional<GameRun> run = BeginGameRun(options, executable);
    if (!run) return 1;
    const InputScript& script = run->script;
    Engine& engine = *run->engine;
    const StateDumps dumps(options);
    bool dumped = true;
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordFile.empty()) recorder = std::make_unique<InputRecorder>(engine);
    // A recorded session runs the frames its replay will run: a fixed frame
    // time whatever the display's pace, and the replay's clock (StartGame).
    const bool fixedFrames = recorder || !options.inputFile.empty();
    FrameFunction frame = [&](float deltaTime) {
        script.FeedNextFrame(engine);
        engine.RunFrame(fixedFrames ? kFixedFrameTime : deltaTime);
        dumped = dumps.AfterFrame(engine, engine.Clock().FrameCount()) && dumped;
    };

    Result<void> result;
    if (!options.screenshotFile.empty()) {
        OffscreenOptions offscreen;
        offscreen.pngFile = options.screenshotFile;
        offscreen.frames = options.frames >= 0 ? options.frames : 1;
        offscreen.frameTime = kFixedFrameTime;
        result = RenderOffscreen(engine, offscreen, frame);
    } else {
        WindowOptions window;
        window.frames = options.frames;
        // The walkable ground takes taps everywhere; the hand cursor marks what can be used.
        window.cursorLayers = ~engine.GetProject().LayerMask({"Ground"});
        result = RunWindow(engine, window, frame);
    }
    if (recorder) {
        auto written = recorder->Write(options.recordFile);
        if (!written) {
            std::fprintf(stderr, "tapquest: %s\n", written.Message().c_str());
            return 1;
        }
    }
    if (!dumps.AtEnd(engine) || !dumped) return 1;
    if (!result) {
        std::fprintf(stderr, "tapquest: %s\n", result.Message().c_str());
        return 1;
    }
    return 0;
}
