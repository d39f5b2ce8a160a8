#include "mechanisms/ConnectivitySolver.h"

ConnectivitySolver::ConnectivitySolver(const std::vector<ConnectivityNodeRef>& initialNodes,
                                       std::int32_t initialGroup) {
    std::vector<ConnectivityNodeRef>& list = groupDict[initialGroup];
    allNodes.reserve(initialNodes.size());
    order.reserve(initialNodes.size());
    list.reserve(initialNodes.size());
    for (const ConnectivityNodeRef& node : initialNodes) {
        std::shared_ptr<IConnectivityNode> live = node.lock();
        if (!live) continue;
        Insert(live.get(), node, initialGroup);
        list.push_back(node);
    }
}

ConnectivitySolver::Slot* ConnectivitySolver::FindSlot(IConnectivityNode* key, const ConnectivityNodeRef& node) {
    auto it = allNodes.find(key);
    if (it == allNodes.end() || !SameNode(it->second.node, node)) return nullptr;
    return &it->second;
}

void ConnectivitySolver::Insert(IConnectivityNode* key, const ConnectivityNodeRef& node, std::int32_t group) {
    auto [it, added] = allNodes.try_emplace(key, Slot{node, group});
    if (!added) {
        if (SameNode(it->second.node, node)) {
            it->second.group = group;
            return;
        }
        // The address of a node that is gone, taken by a new one.
        it->second = Slot{node, group};
    }
    order.push_back({key, node});
}

void ConnectivitySolver::AddWithoutResolving(const ConnectivityNodeRef& newNode) {
    std::shared_ptr<IConnectivityNode> live = newNode.lock();
    if (!live || FindSlot(live.get(), newNode)) return;
    Insert(live.get(), newNode, -1);
}

void ConnectivitySolver::Resolve() {
    groupDict.clear();
    // The walk appends the nodes it pulls in; `order` is rebuilt from it.
    std::vector<Entry> nodes;
    nodes.swap(order);
    for (const Entry& entry : nodes)
        if (Slot* slot = FindSlot(entry.key, entry.node)) slot->group = -1;
    maxGroupNum = -1;

    std::vector<char> removed(nodes.size(), 0);
    std::vector<ConnectivityNodeRef> queue;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Entry entry = nodes[i];
        std::shared_ptr<IConnectivityNode> node = entry.node.lock();
        if (!node || !node->IsAvailable()) {
            auto it = allNodes.find(entry.key);
            if (it != allNodes.end() && SameNode(it->second.node, entry.node)) allNodes.erase(it);
            removed[i] = 1;
            continue;
        }
        Slot* own = FindSlot(entry.key, entry.node);
        if (!own || own->group >= 0) continue;

        const std::int32_t g = ++maxGroupNum;
        std::vector<ConnectivityNodeRef>& members = groupDict[g];
        std::uint32_t& word = groupPropertyDict[g];
        word = node->GetAndPropertyBits();
        queue.clear();
        queue.push_back(entry.node);
        own->group = g;
        members.push_back(entry.node);

        for (std::size_t head = 0; head < queue.size(); ++head) {
            std::shared_ptr<IConnectivityNode> current = queue[head].lock();
            if (!current) continue;
            const std::vector<ConnectivityNodeRef>& neighbors = current->GetNeighbors();
            for (const ConnectivityNodeRef& neighborRef : neighbors) {
                std::shared_ptr<IConnectivityNode> neighbor = neighborRef.lock();
                // Passed over, not an end of the list: what follows it may
                // still be reached only through this node.
                if (!neighbor || !neighbor->IsAvailable()) continue;
                Slot* slot = FindSlot(neighbor.get(), neighborRef);
                if (!slot) {
                    // New to this solver (a node of another group): it joins.
                    allNodes.insert_or_assign(neighbor.get(), Slot{neighborRef, -1});
                    nodes.push_back({neighbor.get(), neighborRef});
                    removed.push_back(0);
                    slot = &allNodes.find(neighbor.get())->second;
                }
                if (slot->group == g) continue;
                queue.push_back(neighborRef);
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
        parts.emplace_back(GetNodes(k), 0);
        parts.back().AndPropertyBitsDefaultGroup(GroupPropertyBits(k));
    }
    return parts;
}

const std::vector<ConnectivityNodeRef>& ConnectivitySolver::GetNodes(std::int32_t groupIndex) const {
    static const std::vector<ConnectivityNodeRef> none;
    auto it = groupDict.find(groupIndex);
    return it == groupDict.end() ? none : it->second;
}

std::uint32_t ConnectivitySolver::GroupPropertyBits(std::int32_t groupIndex) const {
    auto it = groupPropertyDict.find(groupIndex);
    return it == groupPropertyDict.end() ? 0xFFFFFFFFu : it->second;
}

std::int32_t ConnectivitySolver::GroupOf(const IConnectivityNode& node) const {
    auto it = allNodes.find(const_cast<IConnectivityNode*>(&node));
    if (it == allNodes.end() || it->second.node.expired()) return -2;
    return it->second.group;
}
