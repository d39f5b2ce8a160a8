/*
 * Handle operations act on the shared state directly; ending a tween only sets flags, and the
 * runner drops its callbacks and its own reference during its next tick.
 */
#include "engine/sched/Tween.h"

#include "engine/sched/TweenState.h"

namespace engine {

bool Tween::IsActive() const {
    const std::shared_ptr<TweenState>& tween = state;
    return tween && !tween->ended && tween->TargetAlive();
}

bool Tween::IsComplete() const {
    const std::shared_ptr<TweenState>& tween = state;
    return tween && tween->complete;
}

void Tween::Kill() {
    const std::shared_ptr<TweenState>& tween = state;
    if (tween && !tween->nested) tween->End();
}

void Tween::Complete() {
    const std::shared_ptr<TweenState>& tween = state;
    if (!tween || tween->nested || tween->ended) return;
    if (!tween->TargetAlive()) {
        tween->End();
        return;
    }
    // Goto() captures the start values first if the tween was never stepped, then applies the end
    // value, so callbacks run by Finish() see it in place.
    tween->Goto(tween->Duration());
    // A completion of an inner tween may have killed it meanwhile.
    if (!tween->ended) tween->Finish();
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    const std::shared_ptr<TweenState>& tween = state;
    // Finish() sets `complete` before running callbacks, so one added from inside a completion is
    // dropped.
    if (tween && !tween->complete && !tween->ended) tween->onComplete.push_back(std::move(callback));
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (state) state->ease = ease;
    return *this;
}

double Tween::Duration() const {
    const std::shared_ptr<TweenState>& tween = state;
    return tween ? tween->Duration() : 0;
}

}  // namespace engine
