#pragma once
// A level exit: designer events (a door, a trigger area, the end of a
// cutscene) call LoadScene to go to another level through a given start point.
#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

class SceneLoadTrigger : public engine::Component {
    TQ_REFLECT(SceneLoadTrigger)
public:
    // The start point in the target level.
    std::int32_t positionIndex = 0;
    std::string sceneName;
    // For `tapquest check`: the exit cannot be reached when the level starts,
    // and that is meant (the puzzle opens the way later).
    bool reachedLater = false;

    // Saves and changes scene through the game controller.
    void LoadScene();
};
