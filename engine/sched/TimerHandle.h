#pragma once
// Weak, disposable handle to a timer (TimerQueue.h). An empty handle, or one
// whose timer has ended, does nothing.
#include <memory>

namespace engine {

struct TimerState;

class TimerHandle {
public:
    TimerHandle() = default;

    // The timer will still fire: not disposed, not yet fired (one-shot), and
    // the object it is tied to still exists.
    bool IsActive() const;
    // The timer never fires again; its callback is released at once. Safe
    // inside the timer's own callback.
    void Dispose();

private:
    friend class TimerQueue;
    explicit TimerHandle(std::weak_ptr<TimerState> state) : state(std::move(state)) {}

    std::weak_ptr<TimerState> state;
};

}  // namespace engine
