/*
 * Maps node addresses to slots by probing one array from a hashed start index. Find, Emplace and
 * Erase rest on two rules: the capacity is a power of two, so a mask can wrap an index, and no
 * empty slot lies between an entry's home and its place. Emplace grows the array before it
 * inserts, and Erase closes the hole it makes.
 */
#include "mechanisms/ConnectivityNodeTable.h"

#include <bit>
#include <utility>

namespace {
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
}  // namespace

std::size_t ConnectivityNodeTable::Home(const IConnectivityNode* key) const {
    // Fibonacci hashing: addresses share their low bits, the product's high
    // bits do not.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> shift);
}

std::size_t ConnectivityNodeTable::IndexOf(const IConnectivityNode* key) const {
    if (slots.empty()) return kNotFound;
    const std::size_t mask = slots.size() - 1;
    // The loop needs no bound: the table is at most half full, so a probe meets the key or an
    // empty slot.
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        if (slots[i].key == key) return i;
        if (!slots[i].key) return kNotFound;
    }
}

ConnectivityNodeTable::Slot* ConnectivityNodeTable::Find(const IConnectivityNode* key) {
    const std::size_t i = IndexOf(key);
    return i == kNotFound ? nullptr : &slots[i];
}

const ConnectivityNodeTable::Slot* ConnectivityNodeTable::Find(const IConnectivityNode* key) const {
    const std::size_t i = IndexOf(key);
    return i == kNotFound ? nullptr : &slots[i];
}

void ConnectivityNodeTable::Reserve(std::size_t entries) {
    // Eight entries fit in 16 slots; a ninth asks for 18, which rounds up to 32.
    if (entries * 2 > slots.size()) Rehash(std::bit_ceil(std::max<std::size_t>(entries * 2, 16)));
}

void ConnectivityNodeTable::Rehash(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots);
    slots.assign(capacity, Slot{});
    // For 16 slots the shift is 60, so Home keeps the top four bits, an index from 0 to 15.
    shift = 64 - std::countr_zero(capacity);
    const std::size_t mask = capacity - 1;
    for (Slot& slot : old) {
        if (!slot.key) continue;
        std::size_t i = Home(slot.key);
        while (slots[i].key) i = (i + 1) & mask;
        slots[i] = std::move(slot);
    }
}

ConnectivityNodeTable::Slot& ConnectivityNodeTable::Emplace(IConnectivityNode* key, bool& added) {
    if (Slot* found = Find(key)) {
        added = false;
        return *found;
    }
    // Must precede Home and the mask, since a rehash changes both.
    Reserve(count + 1);
    const std::size_t mask = slots.size() - 1;
    std::size_t i = Home(key);
    while (slots[i].key) i = (i + 1) & mask;
    slots[i].key = key;
    ++count;
    added = true;
    return slots[i];
}

void ConnectivityNodeTable::Erase(const IConnectivityNode* key) {
    std::size_t i = IndexOf(key);
    if (i == kNotFound) return;
    slots[i] = Slot{};
    --count;
    // Backward shift: pull later entries of the probe run into the hole,
    // unless their home lies cyclically between the hole and them.
    const std::size_t mask = slots.size() - 1;
    for (std::size_t j = (i + 1) & mask; slots[j].key; j = (j + 1) & mask) {
        const std::size_t home = Home(slots[j].key);
        // With the hole at 5, an entry at 7 stays if its home is 6 and moves if it is 5. The
        // second form handles a wrapped run: hole 15, entry at 1, home 0 stays.
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays) continue;
        slots[i] = std::move(slots[j]);
        slots[j] = Slot{};
        i = j;
    }
}
