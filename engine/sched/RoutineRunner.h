#pragma once
// Runs the routines of one engine (Routine.h): starts them, resumes them once
// per frame when their wait is over, and ends those whose component's object
// is gone or inactive. Routines resume in the order they were started; one
// waiting on another routine resumes in the same step as that one ends.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/GameClock.h"
#include "engine/sched/Routine.h"
#include "engine/sched/RoutineHandle.h"
#include "engine/sched/RoutineState.h"

namespace engine {

class Component;

class RoutineRunner {
public:
    explicit RoutineRunner(const GameClock& clock) : clock(clock) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineState& routine);
    // Frame step 5.
    void Tick();
    // Routines that have not ended yet.
    std::size_t Count() const;

    static bool OwnerLive(const RoutineState& routine);

private:
    void Resume(RoutineState& routine);
    void End(RoutineState& routine);

    const GameClock& clock;
    std::vector<std::shared_ptr<RoutineState>> routines;
};

}  // namespace engine
