// Cost per frame of the scheduling step under load: 10,000 running tweens,
// 10,000 pending timers, 10,000 timers firing every frame, and 10,000
// routines waiting and resuming. The routine cases count heap allocations
// inside the timed frames (counter "allocsPerFrame"); waiting and resuming
// must not allocate.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "engine/sched/Routine.h"
#include "engine/sched/Scheduler.h"
#include "engine/sched/Timers.h"
#include "engine/sched/Tweens.h"


namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kCount = 10000;

class Host : public engine::Component {};

void BM_Tweens10000Running(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < kCount; ++i) {
        engine::Transform& transform = engine.CreateObject("Mover").GetTransform();
        // Long enough never to finish while measured.
        engine::Tweens::Move(transform, {float(i), 1, 0}, 1e6f);
    }
    engine.RunFrame(kFrame);
    for (auto _ : state) engine.RunFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Tweens10000Running)->Unit(benchmark::kMicrosecond);

void BM_Timers10000Pending(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < kCount / 2; ++i) {
        engine::Timers::After(1e6 + i, [] {});
        engine::Timers::Every(1e6 + i, 1, [](long long) {});
    }
    engine.RunFrame(kFrame);
    const long long before = bench::AllocationCount();
    for (auto _ : state) engine.RunFrame(kFrame);
    state.counters["allocsPerFrame"] = double(bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_Timers10000Pending)->Unit(benchmark::kMicrosecond);

// Repeating timers whose period is one frame: each tick goes through the
// due-time heap.
void BM_Timers10000FiringEachFrame(benchmark::State& state) {
    engine::Engine engine;
    long long ticks = 0;
    for (int i = 0; i < kCount; ++i) engine::Timers::Every(0, kFrame, [&ticks](long long) { ++ticks; });
    engine.RunFrame(kFrame);
    for (auto _ : state) engine.RunFrame(kFrame);
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Timers10000FiringEachFrame)->Unit(benchmark::kMicrosecond);

void BM_Timers10000PerFrame(benchmark::State& state) {
    engine::Engine engine;
    long long ticks = 0;
    for (int i = 0; i < kCount; ++i) engine::Timers::EveryFrame([&ticks](long long) { ++ticks; });
    engine.RunFrame(kFrame);
    for (auto _ : state) engine.RunFrame(kFrame);
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Timers10000PerFrame)->Unit(benchmark::kMicrosecond);

// Goes through each kind of wait in turn, forever.
engine::Routine Cycle(const bool& open, long long& resumes) {
    for (;;) {
        co_await engine::WaitNextFrame();
        ++resumes;
        co_await engine::WaitSeconds(0);
        ++resumes;
        co_await engine::WaitUntil([&] { return open; });
        ++resumes;
    }
}

engine::Routine Step(long long& resumes) {
    co_await engine::WaitNextFrame();
    ++resumes;
}

// A routine that calls another each frame: the called one's frame is
// allocated at each call, so this case shows what a call costs.
engine::Routine Calls(long long& resumes) {
    for (;;) co_await Step(resumes);
}

void BM_Routines10000WaitAndResume(benchmark::State& state) {
    engine::Engine engine;
    Host& host = engine.CreateObject("Host").AddComponent<Host>();
    const bool open = true;
    long long resumes = 0;
    for (int i = 0; i < kCount; ++i) engine::StartRoutine(host, Cycle(open, resumes));
    engine.RunFrame(kFrame);
    const long long before = bench::AllocationCount();
    for (auto _ : state) engine.RunFrame(kFrame);
    state.counters["allocsPerFrame"] = double(bench::AllocationCount() - before) / double(state.iterations());
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_Routines10000WaitAndResume)->Unit(benchmark::kMicrosecond);

void BM_Routines10000CallingARoutineEachFrame(benchmark::State& state) {
    engine::Engine engine;
    Host& host = engine.CreateObject("Host").AddComponent<Host>();
    long long resumes = 0;
    for (int i = 0; i < kCount; ++i) engine::StartRoutine(host, Calls(resumes));
    engine.RunFrame(kFrame);
    const long long before = bench::AllocationCount();
    for (auto _ : state) engine.RunFrame(kFrame);
    state.counters["allocsPerFrame"] = double(bench::AllocationCount() - before) / double(state.iterations());
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_Routines10000CallingARoutineEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
