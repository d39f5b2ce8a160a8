// The engine's own per-frame dispatch: 1,000 scene objects with one
// per-frame component each, whose work is a counter increment.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

class Ticker : public engine::Component {
public:
    long long ticks = 0;

protected:
    void OnFrame() override { ++ticks; }
};

void BM_FrameLoop1000Objects(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i) engine.CreateObject("Object").AddComponent<Ticker>();
    engine.RunFrame(1.0f / 60);
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameLoop1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
