#include "engine/object/ObjectMemory.h"

namespace engine {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPlainHeap = true;
#else
constexpr bool kPlainHeap = false;
#endif
#else
constexpr bool kPlainHeap = false;
#endif
}  // namespace

std::pmr::memory_resource& ObjectMemory() {
    if constexpr (kPlainHeap) return *std::pmr::new_delete_resource();
    // Never destroyed: objects held by other statics may be released after
    // every static of this file is gone.
    static auto* pool = new std::pmr::unsynchronized_pool_resource(
        std::pmr::pool_options{.max_blocks_per_chunk = 4096, .largest_required_pool_block = 1024});
    return *pool;
}

std::shared_ptr<LifeToken> MakeLifeToken() {
    return std::allocate_shared<LifeToken>(std::pmr::polymorphic_allocator<LifeToken>(&ObjectMemory()));
}

}  // namespace engine
