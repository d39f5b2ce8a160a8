/*
 * Timers waiting for a time are owned by `scheduled`, while the `due` heap orders them through raw
 * pointers, so a timer may be released only when its entry is out of the heap. Tick() drains the
 * due entries into a batch, fires or drops each one, gives a live repeating timer a new entry, and
 * then walks the per-frame list. A timer that ends early just stops being Live(); its record is
 * removed when Tick() next reaches it.
 */
#include "engine/sched/TimerQueue.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/sched/PendingWait.h"

namespace engine {

namespace {

// Since nothing escapes, the steps after the call in Fire() still run: a repeating timer whose
// callback throws gets the callback back and keeps ticking.
template <class Action, class... Args>
void Invoke(Action& action, Args... args) {
    // A throwing callback must not take the frame loop down with it.
    try {
        action(args...);
    } catch (const std::exception& e) {
        Log::Error(std::string("Timer callback failed: ") + e.what());
    } catch (...) {
        Log::Error("Timer callback failed: unknown exception");
    }
}

}  // namespace

std::shared_ptr<TimerState> TimerQueue::Make(TimerState::Kind kind, const Ref<SceneObject>& tiedTo) {
    auto timer = std::make_shared<TimerState>();
    timer->kind = kind;
    timer->startFrame = clock.FrameCount();
    timer->order = nextOrder++;
    timer->tie = LifeTie::To(tiedTo);
    return timer;
}

TimerHandle TimerQueue::After(double seconds, std::function<void()> action, Ref<SceneObject> tiedTo) {
    std::shared_ptr<TimerState> timer = Make(TimerState::Kind::Once, tiedTo);
    timer->once = std::move(action);
    TimerHandle handle(timer);
    TimerState& adopted = Adopt(std::move(timer));
    // A negative delay counts as 0. The entry is then due at once, but Tick() holds it back until
    // the frame differs from `startFrame`.
    Push({clock.Time() + std::max(seconds, 0.0), adopted.order, &adopted});
    return handle;
}

TimerHandle TimerQueue::Every(double dueTime, double period, std::function<void(long long)> action,
                              Ref<SceneObject> tiedTo) {
    std::shared_ptr<TimerState> timer = Make(TimerState::Kind::Repeat, tiedTo);
    timer->repeat = std::move(action);
    timer->firstDue = clock.Time() + std::max(dueTime, 0.0);
    timer->period = period;
    TimerHandle handle(timer);
    if (!timer->Live()) return handle;
    TimerState& adopted = Adopt(std::move(timer));
    if (dueTime > kTimeTolerance) {
        Push({adopted.firstDue, adopted.order, &adopted});
        return handle;
    }
    // Adopted before firing, so the queue owns the record while the callback runs. The callback
    // may start further timers: `adopted` refers to the heap object, which stays put when
    // `scheduled` grows.
    Fire(adopted, clock.FrameCount());
    if (adopted.Live())
        ScheduleNextTick(adopted, clock.Time());
    else
        Release(adopted);
    return handle;
}

TimerHandle TimerQueue::EveryFrame(std::function<void(long long)> action, Ref<SceneObject> tiedTo) {
    std::shared_ptr<TimerState> timer = Make(TimerState::Kind::EveryFrame, tiedTo);
    timer->repeat = std::move(action);
    TimerHandle handle(timer);
    everyFrame.push_back(std::move(timer));
    return handle;
}

TimerState& TimerQueue::Adopt(std::shared_ptr<TimerState> timer) {
    timer->slot = scheduled.size();
    scheduled.push_back(std::move(timer));
    return *scheduled.back();
}

// Constant-time removal: the last timer takes the freed slot. Releasing A from [A, B, C] gives [C,
// B], and C's `slot` changes from 2 to 0. `timer` may be destroyed here, so callers must not touch
// it afterwards.
void TimerQueue::Release(TimerState& timer) {
    const std::size_t slot = timer.slot;
    if (slot + 1 != scheduled.size()) {
        std::swap(scheduled[slot], scheduled.back());
        scheduled[slot]->slot = slot;
    }
    scheduled.pop_back();
}

void TimerQueue::Push(Due entry) {
    due.push_back(entry);
    std::push_heap(due.begin(), due.end(), Later{});
}

void TimerQueue::TakeDue(double now) {
    while (!due.empty() && due.front().time <= now + kTimeTolerance) {
        std::pop_heap(due.begin(), due.end(), Later{});
        firing.push_back(due.back());
        due.pop_back();
    }
}

void TimerQueue::ScheduleNextTick(TimerState& timer, double now) {
    if (timer.period <= 0) {
        // Ticks every frame from now on: cheaper in the per-frame list.
        everyFrame.push_back(scheduled[timer.slot]);
        Release(timer);
        return;
    }
    // The next grid point after now; points a long frame passed are dropped.
    long long index = timer.nextTick;
    double next = timer.firstDue + static_cast<double>(index) * timer.period;
    if (next <= now + kTimeTolerance) {
        // With firstDue 1.0, period 0.5 and now 2.2, the candidate 1.5 has passed; floor(1.2 /
        // 0.5) + 1 = 3 gives 2.5. `nextTick` is left alone, so tick numbers stay consecutive even
        // when grid points are dropped.
        index = static_cast<long long>(std::floor((now + kTimeTolerance - timer.firstDue) / timer.period)) + 1;
        next = timer.firstDue + static_cast<double>(index) * timer.period;
    }
    Push({next, timer.order, &timer});
}

void TimerQueue::Fire(TimerState& timer, long long frame) {
    timer.lastFireFrame = frame;
    if (timer.kind == TimerState::Kind::Once) {
        // Set before the call, so the timer already counts as ended inside its own callback.
        timer.finished = true;
        std::function<void()> action = std::move(timer.once);
        timer.once = nullptr;
        if (action) Invoke(action);
        return;
    }
    // Moved out while it runs, so that Dispose() inside it is safe.
    std::function<void(long long)> action = std::move(timer.repeat);
    timer.repeat = nullptr;
    const long long tick = timer.nextTick++;
    if (action) Invoke(action, tick);
    if (!timer.disposed) timer.repeat = std::move(action);
}

void TimerQueue::Tick() {
    const long long frame = clock.FrameCount();
    const double now = clock.Time();
    TakeDue(now);
    // Timers started by these callbacks go into the heap, not into this
    // batch: none of them can fire in the frame it was started in.
    for (const Due& entry : firing) {
        TimerState& timer = *entry.timer;
        if (!timer.Live()) {
            Release(timer);
            continue;
        }
        if (timer.startFrame == frame || timer.lastFireFrame == frame) {
            // Goes back with its time unchanged. This cannot loop, because TakeDue() has already
            // finished for this frame.
            Push(entry);
            continue;
        }
        Fire(timer, frame);
        if (timer.kind == TimerState::Kind::Repeat && timer.Live())
            ScheduleNextTick(timer, now);
        else
            Release(timer);
    }
    firing.clear();

    // Index loop: callbacks may start more per-frame timers.
    for (std::size_t i = 0; i < everyFrame.size(); ++i) {
        TimerState& timer = *everyFrame[i];
        if (!timer.Live() || timer.startFrame == frame || timer.lastFireFrame == frame) continue;
        Fire(timer, frame);
    }
    // Erased only after the loop, so indices stay valid while callbacks end timers.
    std::erase_if(everyFrame, [](const std::shared_ptr<TimerState>& timer) { return !timer->Live(); });
}

}  // namespace engine
