#pragma once
// The run-time state of a tween, shared by its runner (or its sequence) and
// its Tween handles. A tween maps its elapsed time to eased progress 0..1
// and applies that to its target; subclasses say what a target is. Not for
// use outside engine/sched, except to write a new kind of tween.
#include <functional>
#include <vector>

#include "engine/sched/Ease.h"
#include "engine/sched/LifeTie.h"

namespace engine {

class TweenState {
public:
    TweenState() = default;
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    // Brings the tween to `elapsed` seconds after its start; true once it
    // is at its end, whose exact value it has then applied. The first call
    // captures the start values.
    virtual bool Goto(double elapsed);
    virtual bool TargetAlive() const { return tie.Alive(); }
    double Duration() const { return duration; }
    // Marks the tween complete and runs its completion callbacks, once.
    void Finish();
    // Ends it without completion.
    void End() { ended = true; }
    // Drops the functions and callbacks of an ended tween.
    virtual void Release() { onComplete.clear(); }

    double duration = 0;
    Ease ease = Ease::OutQuad;
    // Game time of the frame it was made in; its elapsed time counts from here.
    double startTime = 0;
    LifeTie tie;
    bool begun = false;
    bool ended = false;
    bool complete = false;
    // Driven by a sequence, not by the runner.
    bool nested = false;
    std::vector<std::function<void()>> onComplete;

protected:
    // Reads the start values from the target.
    virtual void Begin() {}
    // `eased` is the eased progress, 0..1.
    virtual void Apply(float eased) = 0;
    // Sets the exact end value; by default Apply(1).
    virtual void ApplyEnd() { Apply(1); }
    // Runs a completion or sequence callback; an exception is logged.
    static void RunCallback(const std::function<void()>& callback);
};

}  // namespace engine
