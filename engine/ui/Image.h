#pragma once
// A UI image: a sprite stretched over the rect transform, or a plain
// rectangle of the colour when it has no sprite. A sprite with a border is
// drawn in nine pieces: the corners at their own size (one sprite pixel per
// canvas unit at 100 pixels per unit), the edges stretched along, the middle
// both ways, so a panel of any size keeps its rounded corners and outline.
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
