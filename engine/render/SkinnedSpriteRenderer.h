#pragma once
// The renderer of a sprite figure made of parts (a character's limbs). It
// draws like a sprite renderer; being its own kind lets an object switch
// the material of all its figure's parts at once, apart from its other
// sprites. Bone deformation is not supported: each part is one sprite.
#include "engine/render/SpriteRenderer.h"

namespace engine {

class SkinnedSpriteRenderer : public SpriteRenderer {
    TQ_REFLECT(SkinnedSpriteRenderer)
};

}  // namespace engine
