#pragma once
// Anything that has neighbours and can be grouped by ConnectivitySolver.
//
// Nodes are held weakly (std::weak_ptr) by neighbour lists and solvers, so a
// node that is gone reads as expired and is never called; a node that is
// still there but leaving (being destroyed, switched off) says so through
// IsAvailable. Owners that live elsewhere hand out an aliasing shared_ptr
// tied to their own lifetime.
#include <cstdint>
#include <memory>
#include <vector>

class IConnectivityNode;
using ConnectivityNodeRef = std::weak_ptr<IConnectivityNode>;

class IConnectivityNode {
public:
    virtual ~IConnectivityNode() = default;

    // The nodes this node touches now: its own live list, not a copy.
    virtual std::vector<ConnectivityNodeRef>& GetNeighbors() = 0;
    // Whether the node may take part in a group.
    virtual bool IsAvailable() = 0;
    // A group's property word is the AND of its nodes' bits.
    virtual std::uint32_t GetAndPropertyBits() = 0;
};
