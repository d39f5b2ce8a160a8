// A frame of the bundled Level_1_1, headless, while the player walks to a
// tapped point (the scripted walk of the level's test run), with 1,000 and
// 10,000 extra props: sprites with static box colliders on a grid away from
// the walk. The per-frame cost of the two sizes shows what the engine pays
// for objects that do nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/base/Log.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TempDataFolder.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
// The walk's tap comes at frame 10; the player arrives before frame 400.
constexpr long long kWalkFrames = 390;

// The bundled content with a save folder of its own, the opening played once
// per installation marked as seen, and the templates the project keeps.
bool AddProps(engine::Engine& engine, int props) {
    for (int i = 0; i < props; ++i) {
        engine::SceneObject& prop = engine.CreateObject("Prop" + std::to_string(i));
        prop.GetTransform().SetPosition({-75.0f + static_cast<float>(i % 100) * 1.5f,
                                         40.0f + static_cast<float>(i / 100) * 1.5f, 0});
        prop.AddComponent<engine::SpriteRenderer>();
        prop.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
    }
    return true;
}

bool StartLevel(engine::Engine& engine, int props) {
    if (!engine.LoadScene("Level_1_1") || !AddProps(engine, props)) return false;
    // The props join the physics world here, as part of the level's load,
    // and not in the first measured frame: the frames show what resting
    // objects cost afterwards.
    engine.Service<engine::Physics2D>().SyncTransforms();
    return true;
}

void BM_LevelFrameWithProps(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    engine::Engine engine({TAPQUEST_SOURCE_DIR "/data", folder.root / "save"});
    const int quiet = engine::Log::AddSink([](engine::LogLevel, const std::string&) {});
    auto script = engine::InputScript::Load(TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_1_1_walk_and_exit.json");
    bool ready = script && engine.LoadProject();
    for (const std::string& name : ready ? engine.GetProject().keptTemplates : std::vector<std::string>{}) {
        auto found = engine.Service<engine::TemplateLibrary>().Load(name);
        engine::SceneObject* made = found ? (*found)->Instantiate() : nullptr;
        if (made) made->KeepAcrossLoads();
        ready = ready && made;
    }
    if (!ready || !StartLevel(engine, props)) {
        engine::Log::RemoveSink(quiet);
        state.SkipWithError("Level_1_1 does not start");
        return;
    }

    long long frame = 1;
    for (auto _ : state) {
        if (frame > kWalkFrames) {
            state.PauseTiming();
            StartLevel(engine, props);
            frame = 1;
            state.ResumeTiming();
        }
        script->Feed(engine, frame++);
        engine.RunFrame(kFrameTime);
    }
    engine::Log::RemoveSink(quiet);
    state.counters["props"] = props;
}
BENCHMARK(BM_LevelFrameWithProps)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The first two frames of Level_1_1 with 10,000 props, which pay for the
// props joining the physics world and for the first navigation build: the
// time is the slower of the two, `frame1Ms` and `frame2Ms` each (a frame of
// a 120 Hz screen is 8.3 ms).
void BM_FirstFramesOfLevelWithProps(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    engine::Engine engine({TAPQUEST_SOURCE_DIR "/data", folder.root / "save"});
    const int quiet = engine::Log::AddSink([](engine::LogLevel, const std::string&) {});
    if (!engine.LoadProject()) {
        engine::Log::RemoveSink(quiet);
        state.SkipWithError("the project does not load");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double first = 0;
    double second = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool started = engine.LoadScene("Level_1_1") && AddProps(engine, props);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("Level_1_1 does not start");
            break;
        }
        const Clock::time_point start = Clock::now();
        engine.RunFrame(kFrameTime);
        const Clock::time_point middle = Clock::now();
        engine.RunFrame(kFrameTime);
        const Clock::time_point end = Clock::now();
        const double one = std::chrono::duration<double>(middle - start).count();
        const double two = std::chrono::duration<double>(end - middle).count();
        first += one;
        second += two;
        state.SetIterationTime(std::max(one, two));
    }
    engine::Log::RemoveSink(quiet);
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["frame1Ms"] = 1e3 * first / iterations;
    state.counters["frame2Ms"] = 1e3 * second / iterations;
}
BENCHMARK(BM_FirstFramesOfLevelWithProps)->Arg(0)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
