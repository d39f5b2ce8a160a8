#include "engine/object/ObjectMemory.h"

#include <array>
#include <cstddef>
#include <new>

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

// Blocks in classes of 16 bytes, each class cut from its own slabs, so that
// blocks of one class made one after another lie side by side. A released
// block goes on its class's free list and is the next one handed out: a
// scene loaded after another takes the place the other left. (The standard
// pool resource searches its chunks on every release, which costs a scene of
// ten thousand objects more than the rest of its teardown.) Memory goes back
// to the system only with the process; what a class keeps is what it held at
// most at once.
class ObjectPool final : public pmr::memory_resource {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 1024;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        FreeBlock* free = nullptr;
        std::byte* next = nullptr;
        std::byte* end = nullptr;
    };

    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (bytes > kLargest || alignment > kGranule) return ::operator new(bytes, std::align_val_t(alignment));
        SizeClass& sizeClass = classes[Class(bytes)];
        if (FreeBlock* block = sizeClass.free) {
            sizeClass.free = block->next;
            return block;
        }
        const std::size_t blockBytes = (Class(bytes) + 1) * kGranule;
        if (static_cast<std::size_t>(sizeClass.end - sizeClass.next) < blockBytes) {
            // Slabs are never released (see above).
            sizeClass.next = static_cast<std::byte*>(::operator new(kSlabBytes, std::align_val_t(64)));
            sizeClass.end = sizeClass.next + kSlabBytes;
        }
        void* block = sizeClass.next;
        sizeClass.next += blockBytes;
        return block;
    }

    void do_deallocate(void* memory, std::size_t bytes, std::size_t alignment) override {
        if (bytes > kLargest || alignment > kGranule) {
            ::operator delete(memory, std::align_val_t(alignment));
            return;
        }
        SizeClass& sizeClass = classes[Class(bytes)];
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = sizeClass.free;
        sizeClass.free = block;
    }

    bool do_is_equal(const pmr::memory_resource& other) const noexcept override { return this == &other; }

    static std::size_t Class(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }

    std::array<SizeClass, kLargest / kGranule> classes{};
};

}  // namespace

pmr::memory_resource& ObjectMemory() {
    if constexpr (kPlainHeap) return *pmr::new_delete_resource();
    // Never destroyed: objects held by other statics may be released after
    // every static of this file is gone.
    static auto* pool = new ObjectPool();
    return *pool;
}

void* AllocateObject(std::size_t bytes) { return ObjectMemory().allocate(bytes, alignof(std::max_align_t)); }

void ReleaseObject(void* memory, std::size_t bytes) { ObjectMemory().deallocate(memory, bytes, alignof(std::max_align_t)); }

std::shared_ptr<LifeToken> MakeLifeToken() {
    return std::allocate_shared<LifeToken>(pmr::polymorphic_allocator<LifeToken>(&ObjectMemory()));
}

}  // namespace engine
