#pragma once
// Places the active children with rect transforms in a row, left to right
// in hierarchy order, each at its own size, `spacing` apart inside the
// padding; the row sits in the rectangle as `childAlignment` says. With
// `fitWidthToContent` the rectangle's width follows the row (a scroll view's
// content grows with it). Runs in the UI's layout pass.
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class HorizontalBox : public Component {
    TQ_REFLECT(HorizontalBox)
public:
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitWidthToContent = false;

    void Arrange();
};

}  // namespace engine
