#pragma once
// Steps an object along a list of points, one point per command: the index
// advances before the move, so the first call goes to point 1 (point 0 is
// where the path starts) and after the last point the path goes on with 0.
#include <vector>

#include "commands/CommandBehaviourBase.h"
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"

class CommandPath : public CommandBehaviourBase {
    TQ_REFLECT(CommandPath)
public:
    // Tweens `target` to the next point in `moveTime` (the tweens' default
    // easing); with `block` the step waits `moveTime`. An empty path moves
    // nothing and is done at once.
    CommandResultPtr MoveNext(engine::Ref<engine::Transform> target, float moveTime, bool block);

    int CurrentIndex() const { return currentIndex; }

    std::vector<engine::Ref<engine::Transform>> pathPoint;

private:
    // The point last moved to; not saved.
    int currentIndex = 0;
};
