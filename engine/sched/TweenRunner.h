#pragma once
// Steps the tweens of one engine once per frame, in the order they were
// made (a later tween of the same property wins), and runs completions in
// the frame a tween reaches its end.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/GameClock.h"
#include "engine/sched/Tween.h"

namespace engine {

class TweenState;

class TweenRunner {
public:
    explicit TweenRunner(const GameClock& clock) : clock(clock) {}
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Starts `tween` now; its first frame is this one.
    Tween Add(std::shared_ptr<TweenState> tween);
    // Frame step 5.
    void Tick();
    // Tweens stepped by the runner that have not ended.
    std::size_t ActiveCount() const;

private:
    const GameClock& clock;
    std::vector<std::shared_ptr<TweenState>> tweens;
};

}  // namespace engine
