#pragma once
// The rectangle of a UI object, placed relative to its parent's rectangle
// (or the canvas): anchors pick a point or an edge span of the parent (0..1;
// equal anchors pin to a point such as a corner, (0, 0)..(1, 1) stretches
// over the whole parent), `sizeDelta` adds to the anchored span, and the
// pivot is the point of the rectangle that the object's position is.
//
// The object's transform stays the truth for where it is: game code may move
// it like any object (in a canvas, world x and y are screen pixels). The
// anchored position is read from the file once, when the object is created;
// after that, when the parent's rectangle changes (the window is resized),
// the object moves with its anchors so its anchored position is kept.
#include "engine/object/Component.h"
#include "engine/object/TransformWatch.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"
#include "engine/render/Rect.h"

namespace engine {

class UiRect : public Component {
    TQ_REFLECT(UiRect)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    // Pivot's offset from the anchor reference point, in parent units.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 Size() const;
    // Sets sizeDelta so that the rectangle is `size` big.
    void SetSize(Vector2 size);

    // The rectangle in the object's own units, relative to its pivot.
    Rect LocalRect() const;
    // The parent's rectangle in the parent's units (the canvas's for a top object).
    Rect ParentRect() const;
    // Where the anchors put the pivot when the anchored position is (0, 0).
    Vector2 AnchorReference() const;
    // In screen pixels (rotation is not applied to UI rectangles).
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 point) const { return ScreenRect().Contains(point); }

    // The layout pass: follows a change of the parent's rectangle.
    void FollowAnchors();
    // Called by a layout group that placed this object itself.
    void MarkPlaced();

protected:
    void OnCreated() override;

private:
    // Tells the layout that the transform moved (UiSystem.h).
    TransformWatch moved{*this};
    Vector2 anchoredPosition;
    Vector2 lastReference;
    const SceneObject* lastParent = nullptr;
    bool placed = false;
    bool baselined = false;
};

}  // namespace engine
