#pragma once
// Weak handle to a scene object, a component or a transform. It reads as none
// once its target has been destroyed (at the end of the frame of Destroy); it
// never dangles. A raw pointer from Get() is good until the end of the frame.
#include <memory>
#include <type_traits>

#include "engine/base/Assert.h"

namespace engine {

// Shared by a target and every handle to it; reset when the target dies.
struct LifeToken {};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<LifeToken>& life, T* target) : life(life), target(target) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life(other.Life()), target(other.Get()) {}

    T* Get() const { return life.expired() ? nullptr : target; }
    // Reaching through a handle that reads as none is a programmer error.
    T* operator->() const {
        T* target = Get();
        TQ_ASSERT(target, "reaching through an empty or expired Ref");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }

    // Handles compare by target; two handles to destroyed targets are equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return IsNone(); }

    template <class U>
    Ref<U> Cast() const {
        U* cast = dynamic_cast<U*>(Get());
        return cast ? Ref<U>(life.lock(), cast) : Ref<U>();
    }

    std::weak_ptr<LifeToken> Life() const { return life; }
    void Reset() {
        life.reset();
        target = nullptr;
    }

private:
    std::weak_ptr<LifeToken> life;
    T* target = nullptr;
};

}  // namespace engine
