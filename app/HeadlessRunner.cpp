#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/GameSession.h"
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

    std::optional<GameRun> run = BeginGameRun(options, executable);
    if (!run) return 1;
    const InputScript& script = run->script;
    Engine& engine = *run->engine;
    const long long frames = options.frames >= 0 ? options.frames : 600;
    const StateDumps dumps(options);
    for (frame = 1; frame <= frames; ++frame) {
        script.Feed(engine, frame);
        engine.RunFrame(kFixedFrameTime);
        if (!dumps.AfterFrame(engine, frame)) return 1;
        if (engine.QuitRequested()) {
            Log::Info("The game quit");
            break;
        }
    }
    frame = std::min(frame, frames);
    return dumps.AtEnd(engine) ? 0 : 1;
}
