/*
 * Moves a UI element with the pointer or relays the drag to a scroll view, with status deciding
 * which. OnDragStarted picks the route: a relayed drag leaves status alone, so from Default the
 * later moves and the end are relayed too. Otherwise a Default element becomes Moving and a Placed
 * one Placing; it follows the pointer while Moving, and OnDragEnded lets subscribers settle the
 * status before it sends an unplaced element home.
 */
#include "mechanisms/DraggableButton.h"

#include <cmath>

#include "engine/object/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"

void DraggableButton::OnDragStarted(const engine::PointerEvent& event) {
    // Compares magnitudes, so left or right does not matter: a delta of (-8, 3) is passed on,
    // while a tie such as (3, 3) drags the element.
    if (passHorizontalDragEvent && std::abs(event.delta.y) < std::abs(event.delta.x)) {
        if (engine::ScrollView* scroller = scrollerRef.Get()) scroller->OnDragStarted(event);
        return;
    }
    // Raised before the switch, so subscribers see the old status, and a change they make decides
    // the branch below.
    onBeginDrag.Invoke(event);
    if (status == Status::Placed)
        status = Status::Placing;
    else if (status == Status::Default)
        status = Status::Moving;
}

void DraggableButton::OnDragMoved(const engine::PointerEvent& event) {
    switch (status) {
        case Status::Moving: {
            // Raised before the move, so subscribers still find the element where the previous
            // event left it.
            onMoving.Invoke(event);
            // The event that leaves the panel does not move the element, and as Placing ignores
            // moves here, coming back inside does not resume the following.
            const engine::UiRect* panel = uiPanelRef.Get();
            if (!panel || panel->ContainsScreenPoint(event.position))
                GetTransform().SetPosition({event.position.x, event.position.y, 0});
            else
                status = Status::Placing;
            break;
        }
        case Status::Default:
            if (engine::ScrollView* scroller = scrollerRef.Get()) scroller->OnDragMoved(event);
            break;
        default:
            break;
    }
}

void DraggableButton::OnDragEnded(const engine::PointerEvent& event) {
    // Returning here keeps onEndDrag silent for a drag that was relayed from Default.
    if (status == Status::Default) {
        if (engine::ScrollView* scroller = scrollerRef.Get()) scroller->OnDragEnded(event);
        return;
    }
    onEndDrag.Invoke(event);
    // A subscriber that put the element on a target has made it Placed; one
    // left Moving or Placing was released off any target and goes home.
    if (status == Status::Moving || status == Status::Placing) TransMovingToDefault();
}

void DraggableButton::TransDefaultToMoving() { status = Status::Moving; }
void DraggableButton::TransMovingToPlacing() { status = Status::Placing; }
void DraggableButton::TransPlacingToPlaced() { status = Status::Placed; }
void DraggableButton::TransPlacedToPlacing() { status = Status::Placing; }

void DraggableButton::TransMovingToDefault() {
    status = Status::Default;
    GetTransform().SetLocalPosition({0, 0, 0});
}

void DraggableButton::TransToDefault() {
    TransMovingToDefault();
    if (engine::Image* image = imageRef.Get()) image->SetColor(engine::Color::White());
}

TQ_REGISTER_COMPONENT(DraggableButton, engine::Component) {
    type.Field("uiPanelRef", &DraggableButton::uiPanelRef);
    type.Field("passHorizontalDragEvent", &DraggableButton::passHorizontalDragEvent);
    type.Field("status", &DraggableButton::status);
    type.Field("imageRef", &DraggableButton::imageRef);
    type.Operation("TransDefaultToMoving", &DraggableButton::TransDefaultToMoving);
    type.Operation("TransMovingToPlacing", &DraggableButton::TransMovingToPlacing);
    type.Operation("TransPlacingToPlaced", &DraggableButton::TransPlacingToPlaced);
    type.Operation("TransPlacedToPlacing", &DraggableButton::TransPlacedToPlacing);
    type.Operation("TransMovingToDefault", &DraggableButton::TransMovingToDefault);
    type.Operation("TransToDefault", &DraggableButton::TransToDefault);
}
