#pragma once
// Handle to a tween (made by Tweens.h). An empty handle, or one whose tween
// has ended, reads as inactive and does nothing. The handle keeps the
// tween's small state record, so it can still tell whether the tween
// completed; the tween's functions and callbacks are released when it ends,
// and its target is held only weakly.
//
// A tween's first frame is the one it was made in: it shows its start value
// then and moves from the next frame on, so a 0.5 s tween made in frame n
// at 60 frames per second reaches its exact end value, and runs its
// completion, in frame n + 30. It captures its start value at its first step.
// A tween whose target has been destroyed ends silently, without completion.
#include <functional>
#include <memory>

#include "engine/sched/Ease.h"

namespace engine {

class TweenState;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : state(std::move(state)) {}

    // Running: not at its end, not killed, its target alive.
    bool IsActive() const;
    // Reached its end, by running or through Complete().
    bool IsComplete() const;
    // Stops it where it is; the completion does not run.
    void Kill();
    // Jumps to the end value and runs the completion now. A tween inside a
    // sequence is driven by the sequence: Kill and Complete leave it alone.
    void Complete();
    // Adds a callback run when it completes, after the end value is applied;
    // callbacks run in the order they were added.
    Tween& OnComplete(std::function<void()> callback);
    // Default Ease::OutQuad; set it before the tween's first step.
    Tween& SetEase(Ease ease);
    double Duration() const;

protected:
    friend class Sequence;
    std::shared_ptr<TweenState> state;
};

}  // namespace engine
