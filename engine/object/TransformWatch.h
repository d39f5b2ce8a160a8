#pragma once
// A service's hook on one transform (the physics world has one per body and
// per collider): when the transform or one above it changes, or its object
// moves to another parent, the watch joins its list, once until the list is
// cleared. The service then visits what moved instead of everything it
// mirrors. A watch that stops, or whose transform or owner is destroyed,
// leaves its list at once.
#include <cstddef>

namespace engine {

class Component;
class Transform;
class TransformWatchList;

class TransformWatch {
public:
    explicit TransformWatch(Component& owner) : owner(&owner) {}
    ~TransformWatch() { Stop(); }
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    Component& Owner() const { return *owner; }
    bool Watching() const { return transform != nullptr; }

    // Starts watching `watched` for `changes` (stopping any earlier watch),
    // and joins the list at once.
    void Start(Transform& watched, TransformWatchList& changes);
    void Stop();
    // Joins the list now, while watching (a change the transform does not see).
    void Join();

private:
    friend class Transform;
    friend class TransformWatchList;
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

    void Leave();

    Component* owner;
    Transform* transform = nullptr;
    TransformWatchList* list = nullptr;
    // The next watch on the same transform.
    TransformWatch* next = nullptr;
    // Place in the list, or kNotListed.
    std::size_t slot = kNotListed;
};

}  // namespace engine
