#pragma once
// A UI element that the pointer hits before anything in the world. UI
// components implement it; the pointer service asks every live one that is
// active and enabled. Among the elements under the pointer, the higher
// ScreenOrder() comes first; at the same order, the one later in the scene
// hierarchy (drawn later, so on top). An element without handlers lets the
// event through to what lies below; to block, handle the event and do nothing.
#include "engine/render/Rect.h"
#include "engine/base/Vector2.h"

namespace engine {

class IScreenPointerTarget {
public:
    virtual ~IScreenPointerTarget() = default;
    // Pixels, origin at the bottom-left of the screen.
    virtual Rect ScreenRect() const = 0;
    // For elements that take only part of their rectangle (clipped by a
    // scroll view's viewport, round buttons).
    virtual bool ContainsScreenPoint(Vector2 point) const { return ScreenRect().Contains(point); }
    virtual int ScreenOrder() const = 0;
};

}  // namespace engine
