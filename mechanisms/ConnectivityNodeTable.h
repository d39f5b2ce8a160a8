#pragma once
// The solver's node table: each node's group label, keyed by the node's
// address, in one flat array (open addressing, linear probing, at most half
// full). A resolution looks up every neighbour entry of a group, so the
// table is read far more than it changes; one array keeps those reads to
// about one cache line each and a solver's table to one allocation.
//
// Pointers to slots are good until the next insertion.
#include <cstdint>
#include <vector>

#include "mechanisms/IConnectivityNode.h"

class ConnectivityNodeTable {
public:
    struct Slot {
        IConnectivityNode* key = nullptr;
        ConnectivityNodeRef node;
        std::int32_t group = -1;
    };

    Slot* Find(const IConnectivityNode* key);
    const Slot* Find(const IConnectivityNode* key) const;
    // The slot of `key`, made empty of node and labelled -1 when new.
    Slot& Emplace(IConnectivityNode* key, bool& added);
    void Erase(const IConnectivityNode* key);
    std::size_t Size() const { return count; }
    void Reserve(std::size_t entries);

private:
    std::size_t Home(const IConnectivityNode* key) const;
    std::size_t IndexOf(const IConnectivityNode* key) const;
    void Rehash(std::size_t capacity);

    std::vector<Slot> slots;
    std::size_t count = 0;
    int shift = 64;
};
