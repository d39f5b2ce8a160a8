#pragma once
// The root of a screen-space UI. Its object covers the screen: the object
// sits at the screen's bottom-left corner, scaled so that the canvas is
// `referenceResolution` units big in the matched direction (none: one unit
// per pixel). Positions of UI objects below it are therefore screen pixels.
// Canvases draw over the world, lower `sortingOrder` first.
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas : public Component {
    TQ_REFLECT(Canvas)
public:
    int sortingOrder = 0;
    // (0, 0): no scaling.
    Vector2 referenceResolution{0, 0};
    // 0 matches the width, 1 the height, between them a blend.
    float matchWidthOrHeight = 0.5f;

    // UI units per screen pixel on a screen of `screenSize` pixels.
    float ScaleFactor(Vector2 screenSize) const;
    // The canvas rectangle in its own units, from (0, 0).
    Rect CanvasRect(Vector2 screenSize) const;
    // A canvas inside another canvas's hierarchy draws as part of that one.
    bool IsRoot() const;
    // The root canvas of an object, or none when it is not in a UI.
    static Canvas* RootOf(const SceneObject& object);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
