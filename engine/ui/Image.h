#pragma once
// A UI image: a sprite stretched over the rect transform, or a plain
// rectangle of the colour when it has no sprite.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    TQ_REFLECT(Image)
public:
    std::shared_ptr<Sprite> sprite;
    // Fit the sprite inside the rectangle keeping its proportions.
    bool preserveAspect = false;

    void AppendDrawItems(DrawList& list, const UiDrawState& state) const override;
};

}  // namespace engine
