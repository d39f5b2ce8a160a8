/*
 * Forwards the building calls to the shared timeline state and returns the same handle, so calls
 * chain even when a tween is refused. On an empty handle the adding calls do nothing.
 */
#include "engine/sched/Sequence.h"

#include "engine/sched/SequenceState.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceState> state) : Tween(std::move(state)) {}

// The cast relies on the constructor above, which accepts nothing but a SequenceState for the
// state the base holds.
SequenceState* Sequence::Timeline() const { return static_cast<SequenceState*>(state.get()); }

Sequence& Sequence::Append(const Tween& tween) {
    if (SequenceState* sequence = Timeline()) sequence->Append(tween.state);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (SequenceState* sequence = Timeline()) sequence->Join(tween.state);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (SequenceState* sequence = Timeline()) sequence->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceState* sequence = Timeline()) sequence->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}

}  // namespace engine
