/*
 * Partitions nodes into numbered groups by flood fill. The table holds each node's current label,
 * `order` fixes which nodes are tried first as starting points, and the two dictionaries hold each
 * group's member list and combined property word. Resolve rebuilds the labels and lists; Split,
 * GetNodes and GroupPropertyBits then read them. Nodes added with AddWithoutResolving stay outside
 * the groups until that happens.
 */
#include "mechanisms/ConnectivitySolver.h"

ConnectivitySolver::ConnectivitySolver(const std::vector<ConnectivityNodeRef>& initialNodes,
                                       std::int32_t initialGroup) {
    std::vector<ConnectivityNodeRef>& list = groupDict[initialGroup];
    allNodes.Reserve(initialNodes.size());
    order.reserve(initialNodes.size());
    list.reserve(initialNodes.size());
    for (const ConnectivityNodeRef& node : initialNodes) {
        // A null key marks a free slot in the table, so it cannot be stored as a node.
        if (!node.Key()) continue;
        Insert(node, initialGroup);
        list.push_back(node);
    }
}

ConnectivitySolver::Slot* ConnectivitySolver::FindSlot(const ConnectivityNodeRef& node) {
    Slot* slot = allNodes.Find(node.Key());
    return slot && slot->node.SameAs(node) ? slot : nullptr;
}

void ConnectivitySolver::Insert(const ConnectivityNodeRef& node, std::int32_t group) {
    bool added = false;
    Slot& slot = allNodes.Emplace(node.Key(), added);
    // A node already known changes only its label and keeps its place in `order`.
    if (!added && slot.node.SameAs(node)) {
        slot.group = group;
        return;
    }
    // New, or the address of a node that is gone, taken by a new one.
    slot.node = node;
    slot.group = group;
    order.push_back(node);
}

void ConnectivitySolver::AddWithoutResolving(const ConnectivityNodeRef& newNode) {
    if (newNode.Expired() || FindSlot(newNode)) return;
    Insert(newNode, -1);
}

void ConnectivitySolver::Resolve() {
    groupDict.clear();
    // The walk appends the nodes it pulls in; `order` is rebuilt from it.
    std::vector<ConnectivityNodeRef> nodes;
    nodes.swap(order);
    // Old labels have to go first, or the walk would take these nodes for ones already reached and
    // open no group for them.
    for (const ConnectivityNodeRef& entry : nodes)
        if (Slot* slot = FindSlot(entry)) slot->group = -1;
    maxGroupNum = -1;

    // Runs parallel to `nodes` by index, so it must grow whenever `nodes` does.
    std::vector<char> removed(nodes.size(), 0);
    // Nodes in the queue were found alive and available in this resolution.
    std::vector<IConnectivityNode*> queue;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A copy, because the walk below appends to `nodes` and may move its elements.
        const ConnectivityNodeRef entry = nodes[i];
        std::shared_ptr<IConnectivityNode> node = entry.Lock();
        if (!node || !node->IsAvailable()) {
            // The check keeps a stale entry from erasing the slot of a newer node that now has the
            // same address.
            if (FindSlot(entry)) allNodes.Erase(entry.Key());
            removed[i] = 1;
            continue;
        }
        Slot* own = FindSlot(entry);
        // Already reached from an earlier node; only an unlabelled one starts a group.
        if (!own || own->group >= 0) continue;

        const std::int32_t g = ++maxGroupNum;
        std::vector<ConnectivityNodeRef>& members = groupDict[g];
        std::uint32_t& word = groupPropertyDict[g];
        // Starts from the first node and is narrowed by each member: words 3 and 1 give 1, and a
        // single 0 makes the whole group 0.
        word = node->GetAndPropertyBits();
        queue.clear();
        queue.push_back(node.get());
        own->group = g;
        members.push_back(entry);

        // Goes by index because the queue grows while it is being walked.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            for (const ConnectivityNodeRef& neighborRef : queue[head]->GetNeighbors()) {
                // Labelled in this group already: nothing to check or touch.
                Slot* slot = FindSlot(neighborRef);
                if (slot && slot->group == g) continue;
                std::shared_ptr<IConnectivityNode> neighbor = neighborRef.Lock();
                // Passed over, not an end of the list: what follows it may
                // still be reached only through this node.
                if (!neighbor || !neighbor->IsAvailable()) continue;
                if (!slot) {
                    // New to this solver (a node of another group): it joins.
                    bool added = false;
                    // Inserting may rehash and move slots, so `slot` is set again here and `own`
                    // is not used once the walk has begun.
                    slot = &allNodes.Emplace(neighborRef.Key(), added);
                    slot->node = neighborRef;
                    nodes.push_back(neighborRef);
                    removed.push_back(0);
                }
                // Labelled when queued, not when visited, so a node touched by two members of the
                // group enters the queue once.
                queue.push_back(neighbor.get());
                slot->group = g;
                members.push_back(neighborRef);
                word &= neighbor->GetAndPropertyBits();
            }
        }
    }

    order.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!removed[i]) order.push_back(nodes[i]);
}

std::vector<ConnectivitySolver> ConnectivitySolver::Split() const {
    std::vector<ConnectivitySolver> parts;
    parts.reserve(static_cast<std::size_t>(GroupCount()));
    for (std::int32_t k = 0; k <= maxGroupNum; ++k) {
        // The part's constructor leaves its highest group number at 0, so a part reports one group
        // without being resolved itself.
        parts.emplace_back(GetNodes(k), 0);
        parts.back().AndPropertyBitsDefaultGroup(GroupPropertyBits(k));
    }
    return parts;
}

const std::vector<ConnectivityNodeRef>& ConnectivitySolver::GetNodes(std::int32_t groupIndex) const {
    static const std::vector<ConnectivityNodeRef> none;
    // The returned reference points into the dictionary, so a list taken from here must not be
    // used after the next Resolve, which clears it.
    auto it = groupDict.find(groupIndex);
    return it == groupDict.end() ? none : it->second;
}

std::uint32_t ConnectivitySolver::GroupPropertyBits(std::int32_t groupIndex) const {
    auto it = groupPropertyDict.find(groupIndex);
    return it == groupPropertyDict.end() ? 0xFFFFFFFFu : it->second;
}

std::int32_t ConnectivitySolver::GroupOf(const IConnectivityNode& node) const {
    const Slot* slot = allNodes.Find(&node);
    // A slot whose node is gone may remain until a Resolve, so it is reported like a missing one.
    if (!slot || slot->node.Expired()) return -2;
    return slot->group;
}
