/*
 * Drives the game frame by frame without a window and turns the outcome into an exit status. Each
 * pass looks for changed level files when that is due, feeds the script, runs one frame of fixed
 * length and dumps state; a quit is noticed only after all that.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "engine/core/FrameStats.h"
#include "app/GameSession.h"
#include "app/LevelWatch.h"
#include "app/StateDumps.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/core/StateDump.h"
#include "engine/input/InputScript.h"

using namespace engine;

int RunHeadless(const PlayOptions& options, const std::filesystem::path& executable) {
    long long frame = 0;
    int sink = Log::AddSink([&frame](LogLevel level, const std::string& text) {
        std::printf("frame %lld %s: %s\n", frame, LogLevelName(level), text.c_str());
        std::fflush(stdout);
    });
    struct SinkGuard {
        int id;
        ~SinkGuard() { Log::RemoveSink(id); }
    } guard{sink};

    // Declared after guard, so the engine is destroyed first and what it logs on the way out is
    // still printed.
    std::optional<GameRun> run = BeginGameRun(options, executable);
    if (!run) return 1;
    const InputScript& script = run->script;
    Engine& engine = *run->engine;
    const long long frames = options.frames >= 0 ? options.frames : 600;
    const StateDumps dumps(options);
    FrameStats stats;
    const std::unique_ptr<LevelWatch> watch = LevelWatch::For(options, engine);
    for (frame = 1; frame <= frames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        if (watch && frame % LevelWatch::kFramesBetweenLooks == 0) watch->Look();
        script.Feed(engine, frame);
        engine.RunFrame(kFixedFrameTime);
        if (watch) watch->AfterFrame();
        if (options.frameStats)
            stats.Add(frame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                      engine.ActiveScene().Name());
        // Outside the timed stretch, so writing a dump does not count as frame time.
        if (!dumps.AfterFrame(engine, frame)) return 1;
        if (engine.QuitRequested()) {
            Log::Info("The game quit");
            break;
        }
    }
    // A loop that ran to its end leaves frame one too high, 601 after 600 frames; log lines of the
    // final dump then carry 600.
    frame = std::min(frame, frames);
    const bool dumped = dumps.AtEnd(engine);
    if (options.frameStats) std::fputs(FrameStats::Format(stats.Summarize()).c_str(), stdout);
    return dumped ? 0 : 1;
}
