// play --watch: from the look that sees an edited scene file to the reloaded
// level's first frame with the player put back, for the bundled level with
// the most objects (counted once the levels are built, templates included).
// One reload an iteration; the median of the repetitions is the figure.
// Argument 0 edits the scene file; 1 an item file, after which every asset
// read from a JSON file is read again too (decoded pictures are kept).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "app/GameSession.h"
#include "app/LevelWatch.h"
#include "engine/base/Log.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/Scene.h"
#include "tests/support/TempDataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

std::size_t CountObjects(const engine::SceneObject& object) {
    std::size_t count = 1;
    for (const auto& child : object.Children()) count += CountObjects(*child);
    return count;
}

// The level of the project with the most objects.
std::string LargestLevel(engine::Engine& engine, std::size_t& objects) {
    std::string largest;
    objects = 0;
    for (const std::string& name : engine.GetProject().scenes) {
        if (name.rfind("Level_", 0) != 0) continue;
        auto built = engine::SceneLoader(engine).BuildScene(name);
        if (!built) continue;
        std::size_t count = 0;
        for (const auto& root : (*built)->Roots()) count += CountObjects(*root);
        if (count > objects) {
            objects = count;
            largest = name;
        }
    }
    return largest;
}

void BM_WatchReloadOfTheLargestLevel(benchmark::State& state) {
    testsupport::TempDataFolder folder;
    std::filesystem::copy(TAPQUEST_SOURCE_DIR "/data", folder.root / "data",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    folder.SkipFirstTimeOpening();
    const int quiet = engine::Log::AddSink([](engine::LogLevel, const std::string&) {});
    PlayOptions options;
    options.headless = true;
    options.dataFolder = (folder.root / "data").string();
    options.saveFolder = (folder.root / "save").string();
    std::size_t objects = 0;
    std::string level;
    if (auto prepared = PrepareGame(options, {})) level = LargestLevel(**prepared, objects);
    options.scene = level;
    auto started = StartGame(options, {});
    if (level.empty() || !started) {
        state.SkipWithError("the bundled levels do not load");
        engine::Log::RemoveSink(quiet);
        return;
    }
    engine::Engine& game = **started;
    LevelWatch watch(game, LevelWatch::Placement::WhereThePlayerStands);
    for (int i = 0; i < 30; ++i) game.RunFrame(kFixedFrameTime);
    const std::filesystem::path file =
        state.range(0) == 0 ? folder.root / "data/scenes" / (level + ".json") : folder.root / "data/items/Key.json";
    for (auto _ : state) {
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
        const Clock::time_point start = Clock::now();
        watch.Look();
        if (!watch.Reloading()) {
            state.SkipWithError("the edit was not seen");
            break;
        }
        while (watch.Reloading()) {
            game.RunFrame(kFixedFrameTime);
            watch.AfterFrame();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetLabel(level + ", " + std::to_string(objects) + " objects");
    engine::Log::RemoveSink(quiet);
}
BENCHMARK(BM_WatchReloadOfTheLargestLevel)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
