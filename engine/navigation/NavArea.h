#pragma once
// Marks the colliders of its object as a build source of the navigation
// surfaces above it: walkable ground, or (walkable false) an area cut out of
// the ground, widened by the surface's agent radius. Colliders of objects
// without an active NavArea take no part in navigation.
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

class NavArea : public Component {
    TQ_REFLECT(NavArea)
public:
    bool walkable = true;
};

}  // namespace engine
