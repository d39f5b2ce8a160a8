#pragma once
// One-shot, repeating and per-frame timers of one engine, in game time,
// called on the main thread in the scheduling step of the frame loop.
//
// Timing rules:
//   - A timer never fires in the frame in which it was started, except the
//     first tick of a repeating timer with due time 0, which comes at once,
//     inside Every().
//   - A one-shot timer fires in the first frame whose time is at least its
//     start time plus its due time (a due time of 0: the next frame).
//   - A repeating timer's ticks are numbered 0, 1, 2, ... and fall on the grid
//     start + dueTime + n * period. It ticks at most once per frame: grid
//     points that a long frame skipped over are dropped, not bunched. A period
//     of 0 or less ticks every frame after the first tick.
//   - A per-frame timer ticks once in every frame after the one it started in.
//   - Timers due in the same frame fire in due-time order, then start order;
//     per-frame timers come after them, in start order.
// A timer tied to a scene object ends when that object is destroyed. An
// exception that leaves a callback is logged as an error.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/GameClock.h"
#include "engine/base/Ref.h"
#include "engine/sched/TimerHandle.h"
#include "engine/sched/TimerState.h"

namespace engine {

class SceneObject;

class TimerQueue {
public:
    explicit TimerQueue(const GameClock& clock) : clock(clock) {}
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Calls `action` once after `seconds`.
    TimerHandle After(double seconds, std::function<void()> action, Ref<SceneObject> tiedTo = {});
    // Calls `action(tick)` after `dueTime`, then every `period` seconds.
    TimerHandle Every(double dueTime, double period, std::function<void(long long tick)> action,
                      Ref<SceneObject> tiedTo = {});
    // Calls `action(tick)` once per frame, from the next frame on.
    TimerHandle EveryFrame(std::function<void(long long tick)> action, Ref<SceneObject> tiedTo = {});

    // Frame step 5.
    void Tick();
    // Timers held, including ended ones not yet released (they are released
    // when they come due, or at the next tick for per-frame timers).
    std::size_t Count() const { return scheduled.size() + everyFrame.size(); }

private:
    // Trivially copyable, so heap operations are cheap; `timer` is owned
    // by `scheduled` while the entry exists.
    struct Due {
        double time;
        std::uint64_t order;
        TimerState* timer;
    };
    struct Later {
        bool operator()(const Due& a, const Due& b) const {
            return a.time != b.time ? a.time > b.time : a.order > b.order;
        }
    };

    std::shared_ptr<TimerState> Make(TimerState::Kind kind, const Ref<SceneObject>& tiedTo);
    TimerState& Adopt(std::shared_ptr<TimerState> timer);
    void Release(TimerState& timer);
    void Push(Due entry);
    // Moves every entry due by `now` into `firing`, in due order.
    void TakeDue(double now);
    void Fire(TimerState& timer, long long frame);
    void ScheduleNextTick(TimerState& timer, double now);

    const GameClock& clock;
    std::vector<Due> due;  // a min-heap on (time, order)
    std::vector<Due> firing;
    std::vector<std::shared_ptr<TimerState>> scheduled;
    std::vector<std::shared_ptr<TimerState>> everyFrame;
    std::uint64_t nextOrder = 0;
};

}  // namespace engine
