#pragma once
// A UI element (an item icon in the inventory bar) that follows the finger
// while it is dragged. Its state machine: a drag begins Moving (or Placing
// again from Placed); leaving `uiPanelRef` turns Moving into Placing; the
// release raises onEndDrag first, and then the element goes back into its
// button unless a subscriber placed it (TransPlacingToPlaced): an element
// released off any target never stays where the finger left it.
//
// A drag that starts mostly sideways is handed to `ScrollerRef` (the bar's
// scroll view) when passHorizontalDragEvent is set; the element then stays.
#include <cstdint>

#include "engine/base/CallbackList.h"
#include "engine/base/Ref.h"
#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
class Image;
class ScrollView;
class UiRect;
}  // namespace engine

class DraggableButton : public engine::Component,
                        public engine::IDragStartHandler,
                        public engine::IDragMoveHandler,
                        public engine::IDragEndHandler {
    TQ_REFLECT(DraggableButton)
public:
    enum class Status : std::int32_t { Default = 0, Moving = 1, Placing = 2, Placed = 3, Confirmed = 4 };

    // Where passed-on drags go; none drops them.
    engine::Ref<engine::ScrollView> ScrollerRef() const { return scrollerRef; }
    void ScrollerRef(engine::Ref<engine::ScrollView> value) { scrollerRef = value; }

    // Raised with the pointer event at the begin of a drag, at its end, and
    // at every move while Moving.
    engine::CallbackList<const engine::PointerEvent&> onBeginDrag;
    engine::CallbackList<const engine::PointerEvent&> onEndDrag;
    engine::CallbackList<const engine::PointerEvent&> onMoving;

    // The panel the element may move in; none: anywhere.
    engine::Ref<engine::UiRect> uiPanelRef;
    bool passHorizontalDragEvent = true;
    Status status = Status::Default;
    engine::Ref<engine::Image> imageRef;

    void OnDragStarted(const engine::PointerEvent& event) override;
    void OnDragMoved(const engine::PointerEvent& event) override;
    void OnDragEnded(const engine::PointerEvent& event) override;

    // Unconditional transitions for designer events.
    void TransDefaultToMoving();
    void TransMovingToPlacing();
    void TransPlacingToPlaced();
    void TransPlacedToPlacing();
    // Back into the button: local position (0, 0, 0).
    void TransMovingToDefault();
    // Back into the button with the image opaque white.
    void TransToDefault();

private:
    engine::Ref<engine::ScrollView> scrollerRef;
};
