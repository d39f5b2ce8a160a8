#pragma once
// A scrolling area: drags over it (or passed on to it by an element that
// does not want them) move `content` inside `viewport` with the finger, on
// the enabled axes, never further than the content's edges allow; a content
// smaller than the viewport does not move. What lies outside the viewport is
// not drawn and not hit.
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

class UiRect;

class ScrollView : public Component, public IDragStartHandler, public IDragMoveHandler, public IDragEndHandler {
    TQ_REFLECT(ScrollView)
public:
    Ref<UiRect> content;
    // None: the scroll view's own rectangle.
    Ref<UiRect> viewport;
    bool horizontal = true;
    bool vertical = false;
    // Pixels per step of the mouse wheel.
    float scrollSensitivity = 40;

    // The content follows the pointer from where it was pressed.
    void OnDragStarted(const PointerEvent& event) override;
    void OnDragMoved(const PointerEvent& event) override;
    void OnDragEnded(const PointerEvent& event) override;
    bool IsDragging() const { return dragging; }

    // Moves the content by a screen distance, within the limits.
    void ScrollBy(Vector2 screenDelta);
    UiRect* Viewport() const;

protected:
    void OnDisabled() override { dragging = false; }

private:
    bool dragging = false;
    Vector2 lastPointer;
};

}  // namespace engine
