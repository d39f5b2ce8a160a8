#pragma once
// Handle to a sequence of tweens, intervals and callbacks (Tweens::NewSequence).
// Build it in the call that makes it; it starts like any tween and is a
// Tween for the queries, Kill and Complete.
//
//     Tweens::NewSequence()
//         .Append(Tweens::ScaleLocal(item, {3, 3, 3}, 0.3f))
//         .Join(Tweens::Move(item, above, 0.3f))
//         .AppendInterval(0.5)
//         .Append(Tweens::ScaleLocal(item, {0, 0, 0}, 0.2f))
//         .OnComplete([this] { Hide(); });
//
// Tweens added to a sequence are driven by it from then on; a tween that has
// already stepped, or is in another sequence, is refused with a warning.
#include <functional>

#include "engine/sched/Tween.h"

namespace engine {

class SequenceState;

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceState> state);

    // After everything added so far.
    Sequence& Append(const Tween& tween);
    // Together with the item added last (at its start).
    Sequence& Join(const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& OnComplete(std::function<void()> callback);

private:
    SequenceState* Timeline() const;
};

}  // namespace engine
