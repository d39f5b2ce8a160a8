#pragma once

#include <cstddef>
#include <memory>
#include "engine/base/Portable.h"

#include "engine/base/Ref.h"

namespace engine {

// Where scene objects, components and their life tokens live. Blocks of one
// size are kept together, so that the objects a scene file builds one after
// another lie side by side and a pass over a large scene (activation,
// teardown) reads memory in order instead of hopping across a heap that the
// scene file's own parse has just cut into pieces. Objects are made and
// released on the main thread only. Sanitizer builds use the plain heap, so
// that a use after release is still caught.
pmr::memory_resource& ObjectMemory();

// A block of that memory for an object or a component: what their classes'
// own operator new and delete take and give back.
void* AllocateObject(std::size_t bytes);
void ReleaseObject(void* memory, std::size_t bytes);

// A life token from that memory.
std::shared_ptr<LifeToken> MakeLifeToken();

// An allocator for the lists an object keeps of its children and components.
template <class T>
struct ObjectAllocator {
    using value_type = T;
    ObjectAllocator() = default;
    template <class U>
    ObjectAllocator(const ObjectAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(ObjectMemory().allocate(count * sizeof(T), alignof(T))); }
    void deallocate(T* memory, std::size_t count) { ObjectMemory().deallocate(memory, count * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const ObjectAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine
