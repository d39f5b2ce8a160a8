#include "mechanisms/ConductorGroup.h"

#include "mechanisms/ElectricConductor.h"

ConductorGroup::ConductorGroup(const std::vector<ConnectivityNodeRef>& conductors) : solver(conductors, 0) {}

ConductorGroup::ConductorGroup(ConnectivitySolver solver) : solver(std::move(solver)) {}

void ConductorGroup::ResolveIfDirty() {
    if (!dirtyBit) return;
    solver.Resolve();
    std::vector<ConnectivitySolver> parts = solver.Split();
    for (ConnectivitySolver& part : parts) {
        auto group = std::make_shared<ConductorGroup>(std::move(part));
        for (const ConnectivityNodeRef& node : group->solver.GetNodes(0)) {
            // Only conductors are ever listed as a conductor's neighbours.
            std::shared_ptr<IConnectivityNode> live = node.lock();
            if (auto* conductor = dynamic_cast<ElectricConductor*>(live.get())) conductor->Group(group);
        }
        group->dirtyBit = false;
    }
}
