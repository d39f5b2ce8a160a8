#pragma once
// Anything that has neighbours and can be grouped by ConnectivitySolver.
//
// Nodes are held weakly (ConnectivityNodeRef) by neighbour lists and solvers, so a
// node that is gone reads as expired and is never called; a node that is
// still there but leaving (being destroyed, switched off) says so through
// IsAvailable. Owners that live elsewhere hand out an aliasing shared_ptr
// tied to their own lifetime.
#include <cstdint>
#include <memory>
#include <vector>

class IConnectivityNode;

// A weak handle to a node that also keeps its address, so that a solver can
// look a node up without touching it; the node itself is reached only
// through Lock.
class ConnectivityNodeRef {
public:
    ConnectivityNodeRef() = default;
    template <class T>
    ConnectivityNodeRef(const std::shared_ptr<T>& node) : key(node.get()), life(node) {}

    std::shared_ptr<IConnectivityNode> Lock() const { return life.lock(); }
    bool Expired() const { return life.expired(); }
    // The node's address, for identity only: it may be gone.
    IConnectivityNode* Key() const { return key; }
    // The same node (not merely the same address, which a new node may reuse).
    bool SameAs(const ConnectivityNodeRef& other) const {
        return key == other.key && !life.owner_before(other.life) && !other.life.owner_before(life);
    }

private:
    IConnectivityNode* key = nullptr;
    std::weak_ptr<IConnectivityNode> life;
};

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
