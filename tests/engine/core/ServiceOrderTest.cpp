// The services' hooks run in one order whatever order the services were made
// in: the game's own first, then the engine's as Engine::ServiceOrder lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/EngineService.h"
#include "engine/sched/Scheduler.h"
#include "engine/sched/Timers.h"

namespace {

std::vector<std::string>& Ticks() {
    static std::vector<std::string> ticks;
    return ticks;
}

// A service of the game's own, which the engine's list does not name.
class GamePoll : public engine::EngineService {
public:
    using EngineService::EngineService;
    void Tick(float) override { Ticks().push_back("game poll"); }
};

TEST(ServiceOrderTest, TheGamesOwnServicesTickFirstThenTheEnginesInTheListedOrder) {
    for (bool pollFirst : {true, false}) {
        SCOPED_TRACE(pollFirst ? "poll made first" : "scheduler made first");
        Ticks().clear();
        engine::Engine engine;
        if (pollFirst) engine.Service<GamePoll>();
        engine.Service<engine::Scheduler>();
        if (!pollFirst) engine.Service<GamePoll>();
        // A timer runs in the scheduler's tick.
        engine::Timers::EveryFrame([](long long) { Ticks().push_back("scheduler"); });
        engine.RunFrame(1.0f / 60);
        engine.RunFrame(1.0f / 60);
        EXPECT_EQ(Ticks(), (std::vector<std::string>{"game poll", "scheduler", "game poll", "scheduler"}));
    }
}

}  // namespace
