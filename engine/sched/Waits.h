#pragma once
// The waits a routine or an async task can co_await:
//
//     co_await WaitNextFrame();
//     co_await WaitSeconds(1.4);                       // game time
//     co_await WaitUntil([&] { return door.IsOpen(); });
//     co_await result;                                  // any Waitable
//
// A wait that is already over when it is awaited does not suspend (WaitUntil
// with a predicate that holds, a Waitable that no longer keeps waiting);
// otherwise it is checked once per frame from the next frame on. WaitNextFrame
// and WaitSeconds always suspend, WaitSeconds(0) for one frame.
#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/sched/PendingWait.h"

namespace engine {

// Anything that can be asked, once per frame, whether to keep waiting.
template <class W>
concept Waitable = requires(W& waitable) {
    { waitable.KeepWaiting() } -> std::convertible_to<bool>;
};

// A wait descriptor: asked once at the co_await, then described to the runner.
template <class W>
concept WaitDescriptor = requires(W& wait, PendingWait& pending) {
    { wait.IsOver() } -> std::convertible_to<bool>;
    wait.Describe(pending);
};

struct NextFrameWait {
    bool IsOver() const { return false; }
    void Describe(PendingWait& pending) const { pending.kind = PendingWait::Kind::NextFrame; }
};

struct SecondsWait {
    double seconds = 0;
    bool IsOver() const { return false; }
    void Describe(PendingWait& pending) const {
        pending.kind = PendingWait::Kind::Seconds;
        pending.seconds = seconds;
    }
};

template <class Predicate>
struct UntilWait {
    Predicate predicate;
    bool IsOver() { return static_cast<bool>(predicate()); }
    void Describe(PendingWait& pending) {
        pending.kind = PendingWait::Kind::Poll;
        pending.isOver = [](void* context) { return static_cast<UntilWait*>(context)->IsOver(); };
        pending.context = this;
    }
};

// Holds an lvalue Waitable by reference (it must outlive the wait), an rvalue
// by value, and a shared_ptr by a copy that keeps the object alive.
template <class Held>
struct KeepWaitingWait {
    Held target;

    bool IsOver() {
        if constexpr (requires { target.get(); })
            return !target || !target->KeepWaiting();
        else
            return !target.KeepWaiting();
    }
    void Describe(PendingWait& pending) {
        pending.kind = PendingWait::Kind::Poll;
        pending.isOver = [](void* context) { return static_cast<KeepWaitingWait*>(context)->IsOver(); };
        pending.context = this;
    }
};

template <class W>
auto WaitOn(W&& waitable) {
    using Held = std::conditional_t<std::is_lvalue_reference_v<W>, W, std::remove_cvref_t<W>>;
    return KeepWaitingWait<Held>{std::forward<W>(waitable)};
}

template <Waitable W>
auto WaitOn(std::shared_ptr<W> waitable) {
    return KeepWaitingWait<std::shared_ptr<W>>{std::move(waitable)};
}

inline NextFrameWait WaitNextFrame() { return {}; }

// Seconds of game time, counted from the frame in which the wait begins.
inline SecondsWait WaitSeconds(double seconds) { return {seconds}; }

// The predicate is asked at the co_await and then once per frame until it
// holds; it runs on the main thread inside the scheduling step.
template <class Predicate>
UntilWait<std::decay_t<Predicate>> WaitUntil(Predicate&& predicate) {
    return {std::forward<Predicate>(predicate)};
}

}  // namespace engine
