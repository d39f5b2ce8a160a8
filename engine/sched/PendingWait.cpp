/*
 * Decides from the frame number and game time whether a wait has ended.
 */
#include "engine/sched/PendingWait.h"

namespace engine {

bool PendingWait::IsOver(long long currentFrame, double now) const {
    if (kind == Kind::Routine) return isOver(context);
    // A wait begun in frame 7 cannot end before frame 8, even when its time is already due.
    if (currentFrame <= frame) return false;
    switch (kind) {
        case Kind::NextFrame: return true;
        case Kind::Seconds: return now + kTimeTolerance >= resumeAt;
        case Kind::Poll: return isOver(context);
        case Kind::Routine: break;
    }
    return true;
}

}  // namespace engine
