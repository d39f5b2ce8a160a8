#pragma once
// The navigation service: the live NavSurfaces and NavAgents, and the
// agents' walk, advanced once per frame in the service step (after the
// components' frame step, so a destination set there is planned and walked
// in the same frame). A surface that was never built is built on first use.
//
// The debug overlay reads Surfaces() (NavSurface::Polygons()) and Agents()
// (NavAgent::PathCorners()); nothing here draws.
#include <memory>
#include <vector>

#include "engine/object/EngineService.h"
#include "engine/navigation/NavBuildWorkers.h"

namespace engine {

class NavAgent;
class NavSurface;

class Navigation : public EngineService {
public:
    explicit Navigation(EngineContext& engine);
    ~Navigation() override;

    // In the order they were enabled.
    const std::vector<NavSurface*>& Surfaces() const { return surfaces; }
    const std::vector<NavAgent*>& Agents() const { return agents; }

    void Tick(float deltaTime) override;

private:
    friend class NavSurface;
    friend class NavAgent;

    void AddSurface(NavSurface& surface);
    void RemoveSurface(NavSurface& surface);
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    // One worker per core besides the main thread, started on first use.
    NavBuildWorkers& Workers();

    std::vector<NavSurface*> surfaces;
    std::vector<NavAgent*> agents;
    std::unique_ptr<NavBuildWorkers> workers;
};

}  // namespace engine
