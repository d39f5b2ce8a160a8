/*
 * Places tweens and callbacks on one time axis and steps them from the elapsed time it is given.
 * Adding moves two marks, the end of the timeline and the start of the last item; stepping walks
 * the items in list order and skips those already done.
 */
#include "engine/sched/SequenceState.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/sched/PendingWait.h"

namespace engine {

bool SequenceState::Append(std::shared_ptr<TweenState> tween) { return Insert(duration, std::move(tween)); }

bool SequenceState::Join(std::shared_ptr<TweenState> tween) { return Insert(lastStart, std::move(tween)); }

void SequenceState::AppendInterval(double seconds) {
    // A join after an interval starts where the interval began, not where it ends.
    lastStart = duration;
    duration += std::max(seconds, 0.0);
}

void SequenceState::AppendCallback(std::function<void()> callback) {
    lastStart = duration;
    items.push_back({duration, nullptr, std::move(callback)});
}

bool SequenceState::Insert(double at, std::shared_ptr<TweenState> tween) {
    if (!tween) return false;
    if (tween.get() == this || tween->begun || tween->ended || tween->nested) {
        Log::Warning("Sequence: a tween that has stepped, has ended or is in a sequence cannot be added");
        return false;
    }
    tween->nested = true;
    lastStart = at;
    // A joined tween may be the shorter one: length 0.2 joined at 0 beside length 0.3 keeps the
    // end at 0.3.
    duration = std::max(duration, at + tween->Duration());
    items.push_back({at, std::move(tween), nullptr});
    return true;
}

bool SequenceState::Goto(double elapsed) {
    begun = true;
    bool allDone = true;
    // Index loop and copies: callbacks may append to this very sequence.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].done) continue;
        const double start = items[i].start;
        // Starts never decrease along the list, so the first item not yet due ends the walk.
        if (elapsed + kTimeTolerance < start) {
            allDone = false;
            break;
        }
        if (std::shared_ptr<TweenState> tween = items[i].tween) {
            if (!tween->Goto(elapsed - start)) {
                allDone = false;
                continue;
            }
            items[i].done = true;
            tween->Finish();
        } else {
            items[i].done = true;
            // Moved out first because the callback may append here and reallocate the items while
            // it runs.
            std::function<void()> callback = std::move(items[i].callback);
            RunCallback(callback);
        }
        // Killed by one of its own callbacks: stop where it is.
        if (ended) return false;
    }
    // A trailing interval adds no item: after a tween ending at 0.3 and an interval of 0.5, this
    // check holds the end until 0.8.
    return allDone && elapsed + kTimeTolerance >= duration;
}

void SequenceState::Release() {
    TweenState::Release();
    for (Item& item : items)
        if (item.tween) {
            item.tween->End();
            item.tween->Release();
        }
    items.clear();
}

bool SequenceState::TargetAlive() const {
    for (const Item& item : items)
        if (!item.done && item.tween && !item.tween->TargetAlive()) return false;
    return tie.Alive();
}

}  // namespace engine
