// How the file readers grow with the length of one array: an input script
// of 10,000 and 100,000 events, a scene of 10,000 and 100,000 objects (the
// whole load, and the JSON reading alone). Each iteration reads both sizes,
// so the reported time is the large one's and the counter `growth` is
// t(100k) / t(10k) from the same run: 10 for a reader linear in its input.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/JsonFile.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/object/Scene.h"
#include "tests/support/TempDataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;

std::string InputScriptOf(int events) {
    std::string text = R"({"events": [)";
    for (int i = 0; i < events; ++i)
        text += (i ? ", " : "") + std::string(R"({"frame": )") + std::to_string(i + 1) +
                R"(, "type": "tap", "screen": [)" + std::to_string(i % 1000) + ", " + std::to_string(i % 700) + "]}";
    return text + "]}";
}

std::string SceneOf(int objects) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < objects; ++i)
        text += (i ? ", " : "") + std::string(R"({"name": "Prop)") + std::to_string(i) + R"(", "position": [)" +
                std::to_string((i % 100) * 1.5) + ", " + std::to_string((i / 100) * 1.5) +
                R"(, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})";
    return text + "]}";
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Runs `read(size)` for both sizes each iteration; the manual time is the large one's.
void MeasureGrowth(benchmark::State& state, const std::function<bool(int)>& read) {
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool smallRead = read(kSmall);
        const Clock::time_point between = Clock::now();
        const bool largeRead = read(kLarge);
        const Clock::time_point end = Clock::now();
        if (!smallRead || !largeRead) {
            state.SkipWithError("a file does not read");
            return;
        }
        small += Seconds(between - start);
        large += Seconds(end - between);
        state.SetIterationTime(Seconds(end - between));
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["t10k_ms"] = 1e3 * small / iterations;
    state.counters["t100k_ms"] = 1e3 * large / iterations;
    state.counters["growth"] = large / small;
}

void BM_InputScriptReadGrowth(benchmark::State& state) {
    testsupport::TempDataFolder folder;
    for (int size : {kSmall, kLarge}) folder.Write("input" + std::to_string(size) + ".json", InputScriptOf(size));
    MeasureGrowth(state, [&](int size) {
        auto script = engine::InputScript::Load(folder.root / "data" / ("input" + std::to_string(size) + ".json"));
        return script.Ok() && script->Events().size() == static_cast<std::size_t>(size);
    });
}
BENCHMARK(BM_InputScriptReadGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SceneLoadGrowth(benchmark::State& state) {
    testsupport::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Scene10000", "Scene100000"]})");
    for (int size : {kSmall, kLarge}) folder.Write("scenes/Scene" + std::to_string(size) + ".json", SceneOf(size));
    engine::Engine engine(folder.Config());
    if (!engine.LoadProject()) {
        state.SkipWithError("the project does not load");
        return;
    }
    MeasureGrowth(state, [&](int size) {
        auto scene = engine::SceneLoader(engine).BuildScene("Scene" + std::to_string(size));
        return scene.Ok() && (*scene)->Roots().size() == static_cast<std::size_t>(size);
    });
}
BENCHMARK(BM_SceneLoadGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);

// The JSON reading alone, from text in memory.
void BM_SceneJsonReadGrowth(benchmark::State& state) {
    const std::string small = SceneOf(kSmall);
    const std::string large = SceneOf(kLarge);
    MeasureGrowth(state, [&](int size) {
        auto root = engine::ParseJson(size == kSmall ? small : large, "scene.json");
        return root.Ok() && (*root)["objects"].size() == static_cast<std::size_t>(size);
    });
}
BENCHMARK(BM_SceneJsonReadGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
