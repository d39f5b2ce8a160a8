#include "app/WindowPlay.h"

#include <chrono>
#include <cstdio>

#include "app/GameSession.h"
#include "app/LevelWatch.h"
#include "app/StateDumps.h"
#include "engine/base/Files.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/core/WindowRunner.h"

using namespace engine;

namespace {

// The recording is written when play ends; a file that cannot be written
// is refused before anything is played for nothing.
bool RecordFileWritable(const PlayOptions& options) {
    if (options.recordFile.empty()) return true;
    if (auto writable = CheckWritable(options.recordFile); !writable) {
        std::fprintf(stderr, "tapquest: --record: %s\n", writable.Message().c_str());
        return false;
    }
    return true;
}

// When --watch looks at the content files: on a window, every quarter of a
// second of the real clock; off-screen, where frames are fixed, by frame
// number, so a screenshot repeats exactly.
class WatchCadence {
public:
    explicit WatchCadence(bool byFrame) : byFrame(byFrame) {}
    bool Due(long long frame) {
        if (byFrame) return frame % LevelWatch::kFramesBetweenLooks == 0;
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - last).count() < LevelWatch::kSecondsBetweenLooks) return false;
        last = now;
        return true;
    }

private:
    bool byFrame;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

// Everything a window frame does besides drawing: the script's events, the
// frame, the watch and the dumps. `dumped` turns false at a dump that fails.
struct FrameSteps {
    const InputScript& script;
    Engine& engine;
    const StateDumps& dumps;
    LevelWatch* watch;
    WatchCadence cadence;
    // A recorded session runs the frames its replay will run: a fixed frame
    // time whatever the display's pace, and the replay's clock (StartGame).
    bool fixedFrames;
    bool dumped = true;

    void operator()(float deltaTime) {
        if (watch && cadence.Due(engine.Clock().FrameCount() + 1)) watch->Look();
        script.FeedNextFrame(engine);
        engine.RunFrame(fixedFrames ? kFixedFrameTime : deltaTime);
        if (watch) watch->AfterFrame();
        dumped = dumps.AfterFrame(engine, engine.Clock().FrameCount()) && dumped;
    }
};

// The off-screen image of --screenshot, or the window.
Result<void> Show(const PlayOptions& options, Engine& engine, const FrameFunction& frame) {
    if (!options.screenshotFile.empty()) {
        OffscreenOptions offscreen;
        offscreen.pngFile = options.screenshotFile;
        offscreen.frames = options.frames >= 0 ? options.frames : 1;
        offscreen.frameTime = kFixedFrameTime;
        return RenderOffscreen(engine, offscreen, frame);
    }
    WindowOptions window;
    window.frames = options.frames;
    // The walkable ground takes taps everywhere; the hand cursor marks what can be used.
    window.cursorLayers = ~engine.GetProject().LayerMask({"Ground"});
    return RunWindow(engine, window, frame);
}

bool WriteRecording(const InputRecorder* recorder, const PlayOptions& options) {
    if (!recorder) return true;
    auto written = recorder->Write(options.recordFile);
    if (!written) std::fprintf(stderr, "tapquest: %s\n", written.Message().c_str());
    return static_cast<bool>(written);
}

}  // namespace

int RunWindowed(const PlayOptions& options, const std::filesystem::path& executable) {
    if (!RecordFileWritable(options)) return 1;
    std::optional<GameRun> run = BeginGameRun(options, executable);
    if (!run) return 1;
    Engine& engine = *run->engine;
    const StateDumps dumps(options);
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordFile.empty()) recorder = std::make_unique<InputRecorder>(engine);
    const std::unique_ptr<LevelWatch> watch = LevelWatch::For(options, engine);
    FrameSteps steps{run->script, engine, dumps, watch.get(), WatchCadence(!options.screenshotFile.empty()),
                     recorder || !options.inputFile.empty()};

    const Result<void> result = Show(options, engine, [&steps](float deltaTime) { steps(deltaTime); });
    if (!WriteRecording(recorder.get(), options)) return 1;
    if (!dumps.AtEnd(engine) || !steps.dumped) return 1;
    if (!result) {
        std::fprintf(stderr, "tapquest: %s\n", result.Message().c_str());
        return 1;
    }
    return 0;
}
