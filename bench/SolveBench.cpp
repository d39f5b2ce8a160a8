// The solver on the bundled levels: how many states it explores a second on
// Level_2_1 (each state is a replay of the way to it, so this is what the
// budget's seconds buy), and the time to solve each level from start point 0
// with the default budget but for its time, as `tapquest solve` does. The
// CPU column counts the solver's own process, not the copies that try the
// actions; the real time is the figure.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "app/solve/LevelSolver.h"
#include "engine/base/Log.h"

namespace {

SolveSettings BundledSettings() {
    SolveSettings settings;
    settings.setup.play.headless = true;
    settings.setup.play.dataFolder = TAPQUEST_SOURCE_DIR "/data";
    settings.setup.saveFolder =
        std::filesystem::temp_directory_path() / ("tapquest-solve-bench-" + std::to_string(::getpid()));
    // The whole level, however busy the machine: the time shows, the budget does not cut it.
    settings.budget.seconds = 600;
    return settings;
}

void Solve(benchmark::State& state, const std::string& level) {
    const int quiet = engine::Log::AddSink([](engine::LogLevel, const std::string&) {});
    const SolveSettings settings = BundledSettings();
    std::size_t states = 0;
    bool solved = true;
    for (auto _ : state) {
        LevelReport report = SolveLevel(settings, LevelStart::Fresh(level));
        states += report.explored + report.unexplored;
        solved = solved && report.solved;
    }
    engine::Log::RemoveSink(quiet);
    std::error_code error;
    std::filesystem::remove_all(settings.setup.saveFolder, error);
    if (!solved) state.SkipWithError((level + " is not solved").c_str());
    state.counters["states"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kAvgIterations);
    state.counters["states_per_second"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(Solve, Level_2_1, std::string("Level_2_1"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(Solve, Level_1_1, std::string("Level_1_1"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(Solve, Level_1_2, std::string("Level_1_2"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(Solve, Level_1_3, std::string("Level_1_3"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(Solve, Level_2_2, std::string("Level_2_2"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(Solve, Level_2_3, std::string("Level_2_3"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
