// The engine's own per-frame dispatch: 1,000 scene objects with one
// per-frame component each, whose work is a counter increment, beside a
// plain loop of the same virtual calls in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

class Ticker : public engine::Component {
    TQ_REFLECT(Ticker)
public:
    long long ticks = 0;

protected:
    void OnFrame() override { ++ticks; }
};

// Calls the protected hook through Component, as a virtual call.
struct HookCaller : engine::Component {
    static void Frame(engine::Component& component) { (component.*(&HookCaller::OnFrame))(); }
};

TQ_REGISTER_COMPONENT(Ticker, engine::Component) {}

void BM_FrameLoop1000Objects(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i) engine.CreateObject("Object").AddComponent<Ticker>();
    engine.RunFrame(1.0f / 60);
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameLoop1000Objects)->Unit(benchmark::kMicrosecond);

// The same calls through base pointers in a vector: what a frame cannot
// cost less than.
void BM_PlainLoop1000VirtualCalls(benchmark::State& state) {
    // The same components, made the way the engine makes them.
    engine::Engine engine;
    std::vector<engine::Component*> components;
    for (int i = 0; i < 1000; ++i) components.push_back(&engine.CreateObject("Object").AddComponent<Ticker>());
    for (auto _ : state) {
        for (engine::Component* component : components) HookCaller::Frame(*component);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainLoop1000VirtualCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
