#pragma once
// A timeline of tweens and callbacks (the state behind Sequence.h). Items
// start at fixed positions, never earlier than the item before them, and
// are stepped in that order, so an item that starts where another ends sees
// the other's end value. The timeline itself runs linearly; each tween in
// it keeps its own ease. A sequence ends silently when the target of a
// tween it has not finished is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/sched/TweenState.h"

namespace engine {

class SequenceState : public TweenState {
public:
    // False, with a warning, for a tween that has already stepped, has
    // ended, or belongs to a sequence already.
    bool Append(std::shared_ptr<TweenState> tween);
    // At the start of the item or interval added last.
    bool Join(std::shared_ptr<TweenState> tween);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);

    bool Goto(double elapsed) override;
    bool TargetAlive() const override;
    void Release() override;

protected:
    void Apply(float) override {}

private:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenState> tween;
        std::function<void()> callback;
        bool done = false;
    };

    bool Insert(double at, std::shared_ptr<TweenState> tween);

    std::vector<Item> items;
    double lastStart = 0;
};

}  // namespace engine
