#include "engine/sched/TweenRunner.h"

#include <algorithm>

#include "engine/sched/TweenState.h"

namespace engine {

Tween TweenRunner::Add(std::shared_ptr<TweenState> tween) {
    tween->startTime = clock.Time();
    Tween handle(tween);
    tweens.push_back(std::move(tween));
    return handle;
}

void TweenRunner::Tick() {
    const double now = clock.Time();
    // Index loop: completions may make new tweens, which are appended; the
    // states stay where they are while the list grows.
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        TweenState& tween = *tweens[i];
        if (tween.ended || tween.nested) continue;
        if (!tween.TargetAlive()) {
            tween.End();
            continue;
        }
        const double elapsed = now - tween.startTime;
        if (elapsed <= 0) continue;
        if (tween.Goto(elapsed) && !tween.ended) tween.Finish();
    }
    // Released here, not when they end: an end can come from inside one
    // of the tween's own functions.
    std::erase_if(tweens, [](const std::shared_ptr<TweenState>& tween) {
        if (tween->ended) tween->Release();
        return tween->ended || tween->nested;
    });
}

std::size_t TweenRunner::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens.begin(), tweens.end(), [](const auto& tween) {
        return !tween->ended && !tween->nested;
    }));
}

}  // namespace engine
