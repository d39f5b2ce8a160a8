/*
 * Registers the component with its one reflected field, the walkable switch.
 */
#include "engine/navigation/NavArea.h"

namespace engine {

TQ_REGISTER_COMPONENT(NavArea, engine::Component) {
    type.Field("walkable", &NavArea::walkable);
}

}  // namespace engine
