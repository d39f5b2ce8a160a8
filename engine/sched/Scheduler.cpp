/*
 * Hands the engine's one clock to all four runners and steps them in a fixed order, passing none
 * of them the frame delta.
 */
#include "engine/sched/Scheduler.h"

#include "engine/object/EngineContext.h"

namespace engine {

Scheduler::Scheduler(EngineContext& engine)
    : EngineService(engine),
      timers(engine.Clock()),
      routines(engine.Clock()),
      tasks(engine.Clock()),
      tweens(engine.Clock()) {}

Scheduler::~Scheduler() = default;

Scheduler& Scheduler::Of(EngineContext& engine) { return engine.Service<Scheduler>(); }

void Scheduler::Tick(float) {
    timers.Tick();
    routines.Tick();
    tasks.Tick();
    tweens.Tick();
}

}  // namespace engine
