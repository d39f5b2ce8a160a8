#pragma once
// What a suspended routine or task waits for. The runner that holds it checks
// it once per frame, in the scheduling step of the frame loop.

namespace engine {

// Game time is a sum of float frame times; comparisons against a due time
// allow this much rounding so that e.g. 30 frames of 1/60 s reach 0.5 s.
inline constexpr double kTimeTolerance = 1e-5;

struct PendingWait {
    enum class Kind {
        NextFrame,  // over in the next frame
        Seconds,    // over once `seconds` of game time have passed
        Poll,       // over when isOver(context) answers true
        Routine,    // a Poll that may be over in the frame it began
    };

    Kind kind = Kind::NextFrame;
    double seconds = 0;
    // Filled in by the runner when the wait begins.
    double resumeAt = 0;
    long long frame = 0;
    bool (*isOver)(void* context) = nullptr;
    // The awaiter inside the suspended coroutine frame; alive while it waits.
    void* context = nullptr;

    // Only waits on a routine can be over in the frame in which they began.
    bool IsOver(long long currentFrame, double now) const;
};

}  // namespace engine
