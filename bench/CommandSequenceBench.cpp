// Cutscene sequences: starting 1,000 sequences of 10 steps that complete at
// once, all in one frame (the runner's cost beside calling the same command
// 10,000 times directly), and a frame of 1,000 sequences that wait on a step,
// counting heap allocations inside the timed frames ("allocsPerFrame"):
// waiting must not allocate.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "commands/CommandCommon.h"
#include "commands/CommandSequence.h"
#include "commands/ConditionFlag.h"
#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kSequences = 1000;
constexpr int kSteps = 10;

PlayerCommandEntry Entry(engine::SceneObject& target, const char* operation, std::vector<engine::Value> arguments) {
    PlayerCommandEntry entry;
    entry.command.call.target = target.SelfRef();
    entry.command.call.operation = operation;
    entry.command.call.arguments = std::move(arguments);
    return entry;
}

// Each sequence's object carries the command component its steps call.
std::vector<CommandSequence*> MakeSequences(engine::Engine& engine, int steps, bool wait) {
    std::vector<CommandSequence*> sequences;
    engine::SceneObject& flagObject = engine.CreateObject("Flag");
    flagObject.AddComponent<ConditionFlag>();
    for (int i = 0; i < kSequences; ++i) {
        engine::SceneObject& object = engine.CreateObject("Cutscene");
        object.AddComponent<CommandCommon>();
        auto& sequence = object.AddComponent<CommandSequence>();
        for (int step = 0; step < steps; ++step)
            sequence.commands.push_back(
                Entry(object, "SetLocalScaleX", {object.TransformRef(), static_cast<float>(step % 2 ? 1 : -1)}));
        if (wait) sequence.commands.push_back(Entry(object, "WaitForCondition", {flagObject.TransformRef(), false}));
        sequences.push_back(&sequence);
    }
    return sequences;
}

void BM_Start1000SequencesOf10Steps(benchmark::State& state) {
    engine::Engine engine;
    std::vector<CommandSequence*> sequences = MakeSequences(engine, kSteps, false);
    engine.RunFrame(kFrame);
    for (auto _ : state) {
        for (CommandSequence* sequence : sequences) sequence->Execute();
        state.PauseTiming();
        engine.RunFrame(kFrame);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSequences * kSteps);
}
BENCHMARK(BM_Start1000SequencesOf10Steps)->Unit(benchmark::kMicrosecond);

// The same 10,000 command calls made directly, without sequences or stored calls.
void BM_Call10000CommandsDirectly(benchmark::State& state) {
    engine::Engine engine;
    std::vector<CommandSequence*> sequences = MakeSequences(engine, kSteps, false);
    engine.RunFrame(kFrame);
    for (auto _ : state) {
        for (CommandSequence* sequence : sequences) {
            auto* common = sequence->Object().FindComponent<CommandCommon>();
            for (int step = 0; step < kSteps; ++step)
                benchmark::DoNotOptimize(
                    common->SetLocalScaleX(sequence->Object().TransformRef(), static_cast<float>(step % 2 ? 1 : -1)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kSequences * kSteps);
}
BENCHMARK(BM_Call10000CommandsDirectly)->Unit(benchmark::kMicrosecond);

// 1,000 sequences waiting on a condition that is asked every frame, and as
// many parents waiting on them through ExecuteAction (polled every frame).
void BM_Frame1000SequencesWaiting(benchmark::State& state) {
    engine::Engine engine;
    std::vector<CommandSequence*> children = MakeSequences(engine, 1, true);
    for (CommandSequence* child : children) {
        engine::SceneObject& object = engine.CreateObject("Parent");
        auto& parent = object.AddComponent<CommandSequence>();
        parent.commands.push_back(Entry(child->Object(), "ExecuteAction", {}));
        parent.Execute();
    }
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    const long long before = bench::AllocationCount();
    for (auto _ : state) engine.RunFrame(kFrame);
    state.counters["allocsPerFrame"] = double(bench::AllocationCount() - before) / double(state.iterations());
    long long waiting = 0;
    for (CommandSequence* child : children) waiting += child->IsExecuting() ? 1 : 0;
    state.counters["waiting"] = double(waiting);
}
BENCHMARK(BM_Frame1000SequencesWaiting)->Unit(benchmark::kMicrosecond);

}  // namespace
