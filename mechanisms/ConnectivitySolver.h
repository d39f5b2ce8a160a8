#pragma once
// Labels connected groups of IConnectivityNode breadth-first, splits them
// into one solver per group and ANDs the nodes' property bits over each
// group. A plain class with no engine types, so it is tested and measured on
// its own.
//
// Resolve walks the node table in the order nodes were first inserted and
// pulls in every node reachable from it: neighbours it did not know (nodes of
// other groups) join the table, so merging and splitting both happen there.
// Nodes that are gone or not available leave the table. A neighbour that is
// not available is passed over and the walk goes on with the next one, so a
// node that touches a group is labelled with it whatever order its contacts
// were made in.
//
// Where the neighbour relation is not symmetric, a node labelled in an earlier
// group can be reached from a later one: it is relabelled to the later group
// and stays listed in the earlier group too.
//
// Cost: one visit per node and per neighbour entry, with lookups in a flat
// hash table;
// every resolution allocates its lists and maps anew.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "mechanisms/ConnectivityNodeTable.h"
#include "mechanisms/IConnectivityNode.h"

class ConnectivitySolver {
public:
    // The nodes go into `initialGroup` in list order. The property word of
    // group 0 starts with every bit set.
    ConnectivitySolver(const std::vector<ConnectivityNodeRef>& initialNodes, std::int32_t initialGroup);

    // Relabels every known node, and every node reachable from them, into
    // groups numbered 0, 1, ... in the order of their first node.
    void Resolve();
    // One solver per group 0 ... GroupCount() - 1, each holding that group's
    // nodes (in order) as its group 0 and the group's word as its
    // AndPropertyBitsDefaultGroup.
    std::vector<ConnectivitySolver> Split() const;
    // The live list of a group's nodes in labelling order; empty for a
    // group number not in use.
    const std::vector<ConnectivityNodeRef>& GetNodes(std::int32_t groupIndex) const;
    // Adds a node with no label; it gets one at the next Resolve.
    void AddWithoutResolving(const ConnectivityNodeRef& newNode);

    std::int32_t GroupCount() const { return maxGroupNum + 1; }
    std::uint32_t AndPropertyBitsDefaultGroup() const { return andPropertyBitsDefaultGroup; }
    void AndPropertyBitsDefaultGroup(std::uint32_t value) { andPropertyBitsDefaultGroup = value; }
    // The property word of a group after the last Resolve (all bits set for
    // a number never used).
    std::uint32_t GroupPropertyBits(std::int32_t groupIndex) const;
    // A node's label: -1 when it has none yet, -2 when the table lacks it.
    std::int32_t GroupOf(const IConnectivityNode& node) const;
    std::size_t NodeCount() const { return order.size(); }

private:
    using Slot = ConnectivityNodeTable::Slot;
    // The table's slot of a live node; a slot left by a node that is gone
    // and whose address was taken again counts as absent.
    Slot* FindSlot(const ConnectivityNodeRef& node);
    void Insert(const ConnectivityNodeRef& node, std::int32_t group);

    // allNodes: labels by node, and the order of first insertion.
    ConnectivityNodeTable allNodes;
    std::vector<ConnectivityNodeRef> order;
    std::unordered_map<std::int32_t, std::vector<ConnectivityNodeRef>> groupDict;
    std::unordered_map<std::int32_t, std::uint32_t> groupPropertyDict;
    std::int32_t maxGroupNum = 0;
    std::uint32_t andPropertyBitsDefaultGroup = 0xFFFFFFFFu;
};
