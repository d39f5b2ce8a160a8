// The memory scene objects and components live in: blocks of every size stay
// apart and aligned while others are released and handed out again, and a
// level that makes and releases objects for ever keeps reusing its memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/object/ObjectMemory.h"

namespace {

struct Block {
    unsigned char* memory;
    std::size_t bytes;
    unsigned char fill;
};

void Fill(Block& block) { std::memset(block.memory, block.fill, block.bytes); }

bool Intact(const Block& block) {
    for (std::size_t i = 0; i < block.bytes; ++i)
        if (block.memory[i] != block.fill) return false;
    return true;
}

TEST(ObjectMemoryTest, LiveBlocksOfEverySizeStayApartAndAlignedAcrossReleases) {
    // Sizes on both sides of the class borders, the largest pooled size and beyond.
    const std::size_t sizes[] = {1, 8, 16, 17, 24, 200, 296, 1023, 1024, 1025, 5000};
    std::pmr::memory_resource& memory = engine::ObjectMemory();
    std::vector<Block> live;
    unsigned char fill = 1;
    auto allocate = [&](std::size_t bytes) {
        Block block{static_cast<unsigned char*>(memory.allocate(bytes, alignof(std::max_align_t))), bytes, fill++};
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.memory) % alignof(std::max_align_t), 0u) << bytes;
        Fill(block);
        live.push_back(block);
    };
    for (int round = 0; round < 200; ++round)
        for (std::size_t bytes : sizes) allocate(bytes);
    // Release every other block, then take as many again: the new ones go
    // into the holes and must not reach into a neighbour.
    std::vector<Block> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (i % 2)
            memory.deallocate(live[i].memory, live[i].bytes, alignof(std::max_align_t));
        else
            kept.push_back(live[i]);
    }
    live = kept;
    for (int round = 0; round < 100; ++round)
        for (std::size_t bytes : sizes) allocate(bytes);

    for (const Block& block : live) ASSERT_TRUE(Intact(block)) << "a block of " << block.bytes << " bytes was overwritten";
    for (const Block& block : live) memory.deallocate(block.memory, block.bytes, alignof(std::max_align_t));
}

TEST(ObjectMemoryTest, MakingAndReleasingForEverReusesTheSameMemory) {
    std::pmr::memory_resource& memory = engine::ObjectMemory();
    std::vector<void*> first;
    for (int i = 0; i < 64; ++i) first.push_back(memory.allocate(200, alignof(std::max_align_t)));
    const std::vector<void*> seen = first;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        for (void* block : first) memory.deallocate(block, 200, alignof(std::max_align_t));
        for (void*& block : first) block = memory.allocate(200, alignof(std::max_align_t));
    }
    std::vector<void*> sortedNow = first, sortedSeen = seen;
    std::sort(sortedNow.begin(), sortedNow.end());
    std::sort(sortedSeen.begin(), sortedSeen.end());
    // The plain heap of a sanitizer build may hand out other places.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(sortedNow, sortedSeen);
#endif
    for (void* block : first) memory.deallocate(block, 200, alignof(std::max_align_t));
}

}  // namespace
