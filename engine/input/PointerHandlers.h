#pragma once
// The pointer events a component can take, one interface each. A receiver
// is a component that implements one or more of them on the hit object or
// one of its parents; the pointer service tries the hits front to back and
// the first receiver with the event's interface takes it.
//
//   press    the pointer went down on the receiver
//   release  the pointer went up, wherever; goes to the receiver that took
//            releases where the pointer went down
//   tap      press and release on the same tap receiver: the release point
//            still lies on a UI element or collider of the press's hits
//            through which it is the first tap receiver, unless that very
//            receiver took a drag in between; what came under the pointer
//            after the press takes no part
//   drag     once the pointer is 10 pixels or more away from the press: a
//            start and a move, then a move for each further motion, and an
//            end at the release; all to the receiver with a drag interface
//            found where the pointer went down
//
// Handlers are public so that a receiver may pass events on to another one
// (a list element handing a sideways drag to its scroll view).
#include "engine/input/PointerEvent.h"

namespace engine {

class IPointerPressHandler {
public:
    virtual ~IPointerPressHandler() = default;
    virtual void OnPointerPressed(const PointerEvent& event) = 0;
};

class IPointerReleaseHandler {
public:
    virtual ~IPointerReleaseHandler() = default;
    virtual void OnPointerReleased(const PointerEvent& event) = 0;
};

class IPointerTapHandler {
public:
    virtual ~IPointerTapHandler() = default;
    virtual void OnPointerTapped(const PointerEvent& event) = 0;
};

class IDragStartHandler {
public:
    virtual ~IDragStartHandler() = default;
    virtual void OnDragStarted(const PointerEvent& event) = 0;
};

class IDragMoveHandler {
public:
    virtual ~IDragMoveHandler() = default;
    virtual void OnDragMoved(const PointerEvent& event) = 0;
};

class IDragEndHandler {
public:
    virtual ~IDragEndHandler() = default;
    virtual void OnDragEnded(const PointerEvent& event) = 0;
};

}  // namespace engine
