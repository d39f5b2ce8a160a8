#include "mechanisms/ConductorGroup.h"

ConductorGroup::ConductorGroup(const std::vector<ConnectivityNodeRef>& conductors) : solver(conductors, 0) {}

ConductorGroup::ConductorGroup(ConnectivitySolver solver) : solver(std::move(solver)) {}

void ConductorGroup::ResolveIfDirty() {
    if (!dirtyBit) return;
    solver.Resolve();
    std::vector<ConnectivitySolver> parts = solver.Split();
    for (ConnectivitySolver& part : parts) {
        auto group = std::make_shared<ConductorGroup>(std::move(part));
        for (const ConnectivityNodeRef& node : group->solver.GetNodes(0)) {
            // Every node of a conductor group is a Member: groups start from
            // members and only members fill their neighbour lists.
            std::shared_ptr<IConnectivityNode> live = node.Lock();
            if (live) static_cast<Member*>(live.get())->Group(group);
        }
        group->dirtyBit = false;
    }
}
