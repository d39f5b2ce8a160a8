#include "engine/sched/RoutineRunner.h"

#include <algorithm>
#include <string>

#include "engine/object/Component.h"
#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"

namespace engine {

namespace {

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RoutineRunner::~RoutineRunner() {
    // Mark every routine ended first: destructors of locals may stop others.
    std::vector<std::shared_ptr<RoutineState>> all = std::move(routines);
    for (auto& routine : all) routine->ended = true;
    for (auto& routine : all) {
        routine->leaf = {};
        if (auto root = std::exchange(routine->root, {})) root.destroy();
    }
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::Handle frame = routine.Release();
    if (!frame) return {};
    if (!owner.Object().ActiveInHierarchy()) {
        Log::Warning("Routine not started: '" + owner.Object().Path() + "' is inactive");
        frame.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->runner = this;
    state->clock = &clock;
    state->owner = owner.SelfRef();
    state->root = frame;
    state->leaf = frame;
    frame.promise().state = state.get();
    routines.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineRunner::Stop(RoutineState& routine) {
    if (routine.ended) return;
    // A running body cannot be torn down under its own feet; it ends when
    // it next suspends (Resume checks the request).
    if (routine.running)
        routine.stopRequested = true;
    else
        End(routine);
}

void RoutineRunner::Tick() {
    const long long frame = clock.FrameCount();
    const double now = clock.Time();
    // Ends a routine whose owner is gone, or resumes it once its wait is
    // over; true when it ended.
    auto step = [&](RoutineState& routine) {
        if (!OwnerLive(routine)) {
            End(routine);
            return true;
        }
        if (!routine.wait.IsOver(frame, now)) return false;
        Resume(routine);
        return routine.ended;
    };
    bool anyEnded = false;
    // Index loop: routines started by resumed ones are appended meanwhile.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        RoutineState& routine = *routines[i];
        if (!routine.ended && step(routine)) anyEnded = true;
    }
    // Routines earlier in the list that wait on one that ended above.
    while (anyEnded) {
        anyEnded = false;
        for (std::size_t i = 0; i < routines.size(); ++i) {
            RoutineState& routine = *routines[i];
            if (routine.ended || routine.wait.kind != PendingWait::Kind::Routine) continue;
            if (step(routine)) anyEnded = true;
        }
    }
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& routine) { return routine->ended; });
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(routines.begin(), routines.end(), [](const auto& routine) { return !routine->ended; }));
}

bool RoutineRunner::OwnerLive(const RoutineState& routine) {
    const Component* owner = routine.owner.Get();
    return owner && owner->Object().ActiveInHierarchy();
}

void RoutineRunner::Resume(RoutineState& routine) {
    routine.running = true;
    do {
        routine.handOver = false;
        routine.leaf.resume();
    } while (routine.handOver);
    routine.running = false;
    if (routine.finished || routine.stopRequested) End(routine);
}

void RoutineRunner::End(RoutineState& routine) {
    if (routine.ended) return;
    routine.ended = true;
    routine.leaf = {};
    if (routine.error) {
        const Component* owner = routine.owner.Get();
        Log::Error("Routine on '" + (owner ? owner->Object().Path() : std::string("(destroyed)")) +
                   "' failed: " + Describe(routine.error));
    }
    if (auto root = std::exchange(routine.root, {})) root.destroy();
}

}  // namespace engine
