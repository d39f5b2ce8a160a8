#pragma once
// The group object that every conductor of one connected group shares. It is
// on when its solver's group word is 0, i.e. when the group holds a source.
// After a contact of a member changed the group is dirty; the first member
// whose per-frame step runs resolves it for all of them, handing each a new
// group. The old group is then dropped (conductors own groups through
// shared_ptr); callers of ResolveIfDirty hold their own reference for the
// length of the call.
#include <memory>
#include <vector>

#include "mechanisms/ConnectivitySolver.h"

class ConductorGroup {
public:
    // A node of a conductor group: the solver's node, which also takes the
    // group its part becomes after a resolution.
    class Member : public IConnectivityNode {
    public:
        virtual void Group(std::shared_ptr<ConductorGroup> group) = 0;
    };

    // A group of these nodes (each a Member), all in the solver's group 0.
    explicit ConductorGroup(const std::vector<ConnectivityNodeRef>& conductors);
    explicit ConductorGroup(ConnectivitySolver solver);

    void SetDirty() { dirtyBit = true; }
    bool IsDirty() const { return dirtyBit; }
    // Re-solves a dirty group: each connected part becomes a new group, and
    // every conductor of a part is given it.
    void ResolveIfDirty();
    bool IsOn() const { return solver.AndPropertyBitsDefaultGroup() == 0; }
    const ConnectivitySolver& Solver() const { return solver; }

private:
    ConnectivitySolver solver;
    bool dirtyBit = false;
};
