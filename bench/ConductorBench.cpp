// Conductor groups: re-solving one dirty group of N conductors laid out in a
// grid of 100 columns (each touching its four neighbours), for N = 10,000
// and 20,000, and the two taking turns in one run for their ratio; the
// solver alone on plain nodes; and a frame of 10,000
// conductors in which no contact changed, with its heap allocations
// (counter "allocsPerFrame", which must be 0), beside the same frame of an
// engine without conductors.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "mechanisms/ElectricConductor.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kColumns = 100;

// N conductors, the first a source, linked as the contact hooks link them.
std::vector<ElectricConductor*> MakeGrid(engine::Engine& engine, int count) {
    std::vector<ElectricConductor*> grid;
    grid.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto& conductor = engine.CreateObject("Piece").AddComponent<ElectricConductor>();
        conductor.isSource = i == 0;
        grid.push_back(&conductor);
    }
    engine.RunFrame(kFrame);
    for (int i = 0; i < count; ++i) {
        auto link = [&](int j) {
            grid[static_cast<std::size_t>(i)]->RegisterIfContainSource(grid[static_cast<std::size_t>(j)]->Object());
        };
        if (i % kColumns > 0) link(i - 1);
        if (i % kColumns < kColumns - 1 && i + 1 < count) link(i + 1);
        if (i >= kColumns) link(i - kColumns);
        if (i + kColumns < count) link(i + kColumns);
    }
    // The first frames merge the groups of one into one group.
    for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
    return grid;
}

void BM_ResolveDirtyGroupGrid(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<ElectricConductor*> grid = MakeGrid(engine, count);
    if (grid.back()->Group() != grid.front()->Group() || !grid.back()->IsOn()) state.SkipWithError("not one powered group");
    for (auto _ : state) {
        std::shared_ptr<ConductorGroup> group = grid.front()->Group();
        group->SetDirty();
        group->ResolveIfDirty();
        benchmark::DoNotOptimize(grid.back()->Group().get());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ResolveDirtyGroupGrid)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The growth from 10,000 to 20,000 nodes measured in one run, the two sizes
// taking turns so that both see the same load on the machine: counters
// "best10000Ms", "best20000Ms" (the fastest resolution of each) and "ratio"
// (their quotient; linear growth is 2).
void BM_ResolveDirtyGroupGrowth(benchmark::State& state) {
    engine::Engine engine;
    std::vector<ElectricConductor*> small = MakeGrid(engine, 10000);
    std::vector<ElectricConductor*> large = MakeGrid(engine, 20000);
    auto resolve = [](const std::vector<ElectricConductor*>& grid) {
        const auto start = std::chrono::steady_clock::now();
        std::shared_ptr<ConductorGroup> group = grid.front()->Group();
        group->SetDirty();
        group->ResolveIfDirty();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    double best10 = std::numeric_limits<double>::infinity(), best20 = best10;
    for (auto _ : state) {
        best10 = std::min(best10, resolve(small));
        best20 = std::min(best20, resolve(large));
    }
    state.counters["best10000Ms"] = best10;
    state.counters["best20000Ms"] = best20;
    state.counters["ratio"] = best20 / best10;
}
BENCHMARK(BM_ResolveDirtyGroupGrowth)->Unit(benchmark::kMillisecond);

void FrameCase(benchmark::State& state, int conductors) {
    engine::Engine engine;
    if (conductors > 0) MakeGrid(engine, conductors);
    for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
    const long long before = bench::AllocationCount();
    for (auto _ : state) engine.RunFrame(kFrame);
    state.counters["allocsPerFrame"] =
        double(bench::AllocationCount() - before) / double(state.iterations());
}

void BM_FrameWithoutConductors(benchmark::State& state) { FrameCase(state, 0); }
BENCHMARK(BM_FrameWithoutConductors)->Unit(benchmark::kMicrosecond);

void BM_FrameOf10000ConductorsNoContactChange(benchmark::State& state) { FrameCase(state, 10000); }
BENCHMARK(BM_FrameOf10000ConductorsNoContactChange)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

class PlainNode : public IConnectivityNode {
public:
    std::vector<ConnectivityNodeRef>& GetNeighbors() override { return neighbors; }
    bool IsAvailable() override { return true; }
    std::uint32_t GetAndPropertyBits() override { return bits; }
    std::vector<ConnectivityNodeRef> neighbors;
    std::uint32_t bits = 1;
};

// The solver alone, on plain nodes: the raw cost the conductors build on.
void BM_SolverResolveAndSplitGrid(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<PlainNode>> nodes;
    for (int i = 0; i < count; ++i) nodes.push_back(std::make_shared<PlainNode>());
    nodes[0]->bits = 0;
    for (int i = 0; i < count; ++i) {
        auto link = [&](int j) { nodes[static_cast<std::size_t>(i)]->neighbors.push_back(nodes[static_cast<std::size_t>(j)]); };
        if (i % kColumns > 0) link(i - 1);
        if (i % kColumns < kColumns - 1 && i + 1 < count) link(i + 1);
        if (i >= kColumns) link(i - kColumns);
        if (i + kColumns < count) link(i + kColumns);
    }
    ConnectivitySolver solver({nodes[0]}, 0);
    for (auto _ : state) {
        solver.Resolve();
        std::vector<ConnectivitySolver> parts = solver.Split();
        benchmark::DoNotOptimize(parts.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SolverResolveAndSplitGrid)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
