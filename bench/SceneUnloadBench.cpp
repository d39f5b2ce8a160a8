// Loading and unloading a scene file of sprites with colliders, 1,000 and
// 10,000 of them. Unloading is loading an empty scene; its baseline is the
// load of the same scene, measured in the same iteration. The per-object cost
// of the two sizes shows whether teardown stays linear.
//
// Each size runs twice. Straight after its load (coldCache:0), a scene of
// 1,000 objects is still in the processor's cache and one of 10,000 is not,
// so their ratio also measures the cache. With the cache emptied between
// load and unload (coldCache:1), as it is after a level has been played for
// a while, both sizes start from memory and the ratio is the teardown's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "tests/support/TempDataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Props on a grid, each a sprite with a static box collider.
std::string PropScene(int count) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        objects.push_back({{"name", "Prop" + std::to_string(i)},
                           {"position", {(i % 100) * 1.5, (i / 100) * 1.5, 0}},
                           {"components",
                            {{{"type", "SpriteRenderer"}}, {{"type", "BoxCollider2D"}, {"size", {1, 1}}}}}});
    }
    return nlohmann::json{{"objects", objects}}.dump();
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

void BM_SceneUnloadSpritesWithColliders(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    testsupport::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Empty", "Props"], "firstScene": "Empty"})");
    folder.Write("scenes/Empty.json", R"({"objects": []})");
    folder.Write("scenes/Props.json", PropScene(count));
    engine::Engine engine(folder.Config());
    if (!engine.LoadProject()) {
        state.SkipWithError("the project does not load");
        return;
    }

    std::vector<unsigned char> evict(state.range(1) ? std::size_t{128} << 20 : 0);
    double loadSeconds = 0;
    double unloadSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool loaded = static_cast<bool>(engine.LoadScene("Props"));
        // Writing a buffer larger than the last-level cache evicts the scene.
        for (std::size_t i = 0; i < evict.size(); i += 64) evict[i] = static_cast<unsigned char>(evict[i] + 1);
        benchmark::DoNotOptimize(evict.data());
        const Clock::time_point between = Clock::now();
        const bool unloaded = static_cast<bool>(engine.LoadScene("Empty"));
        const Clock::time_point end = Clock::now();
        if (!loaded || !unloaded) {
            state.SkipWithError("a scene does not load");
            return;
        }
        loadSeconds += Seconds(between - start);
        unloadSeconds += Seconds(end - between);
        state.SetIterationTime(Seconds(end - between));
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["load_us"] = 1e6 * loadSeconds / iterations;
    state.counters["unload_us"] = 1e6 * unloadSeconds / iterations;
    state.counters["unloadPerLoad"] = unloadSeconds / loadSeconds;
    state.counters["unloadPerObject_ns"] = 1e9 * unloadSeconds / iterations / count;
}
// The reported time is the unload's.
BENCHMARK(BM_SceneUnloadSpritesWithColliders)
    ->ArgNames({"objects", "coldCache"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
