/*
 * Registers the component with SpriteRenderer as base, adding no fields.
 */
#include "engine/render/SkinnedSpriteRenderer.h"

namespace engine {

TQ_REGISTER_COMPONENT(SkinnedSpriteRenderer, engine::SpriteRenderer) {}

}  // namespace engine
