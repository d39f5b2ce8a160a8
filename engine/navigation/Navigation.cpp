/*
 * Keeps plain lists of registered surfaces and agents, calls EnsureBuilt on the surfaces before
 * the agents step in each tick, and creates the shared build workers when they are first asked
 * for.
 */
#include "engine/navigation/Navigation.h"

#include <algorithm>
#include <thread>

#include "engine/object/EngineContext.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"

namespace engine {

namespace {
constexpr unsigned kMaxWorkers = 15;
}  // namespace

Navigation::Navigation(EngineContext& engine) : EngineService(engine) {}

Navigation::~Navigation() = default;

NavBuildWorkers& Navigation::Workers() {
    if (!workers) {
        // hardware_concurrency may return 0 when the count is unknown, so the test below keeps 0 -
        // 1 from wrapping to a huge unsigned number: 0 or 1 core gives 0 workers, 8 give 7, 32
        // give 15.
        unsigned cores = std::thread::hardware_concurrency();
        workers = std::make_unique<NavBuildWorkers>(std::min(cores > 1 ? cores - 1 : 0u, kMaxWorkers));
    }
    return *workers;
}

void Navigation::AddSurface(NavSurface& surface) { surfaces.push_back(&surface); }

void Navigation::RemoveSurface(NavSurface& surface) {
    surfaces.erase(std::remove(surfaces.begin(), surfaces.end(), &surface), surfaces.end());
}

void Navigation::AddAgent(NavAgent& agent) { agents.push_back(&agent); }

void Navigation::RemoveAgent(NavAgent& agent) { agents.erase(std::remove(agents.begin(), agents.end(), &agent), agents.end()); }

void Navigation::Tick(float deltaTime) {
    for (NavSurface* surface : surfaces) surface->EnsureBuilt();
    // An agent's step calls no game code, so the list cannot change meanwhile.
    for (NavAgent* agent : agents) agent->Step(deltaTime);
}

}  // namespace engine
