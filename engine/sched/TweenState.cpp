#include "engine/sched/TweenState.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/sched/PendingWait.h"

namespace engine {

bool TweenState::Goto(double elapsed) {
    if (!begun) {
        begun = true;
        Begin();
    }
    // A step within rounding of the start shows the exact start, so the
    // next tween of a sequence does not smudge the end of the one before.
    if (elapsed < kTimeTolerance) elapsed = 0;
    if (duration <= 0 || elapsed + kTimeTolerance >= duration) {
        ApplyEnd();
        return true;
    }
    Apply(EaseValue(ease, static_cast<float>(elapsed / duration)));
    return false;
}

void TweenState::Finish() {
    if (complete) return;
    ended = true;
    complete = true;
    std::vector<std::function<void()>> callbacks = std::move(onComplete);
    onComplete.clear();
    for (const auto& callback : callbacks) RunCallback(callback);
}

void TweenState::RunCallback(const std::function<void()>& callback) {
    if (!callback) return;
    // A throwing callback must not take the frame loop down with it.
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Log::Error("Tween callback failed: unknown exception");
    }
}

}  // namespace engine
