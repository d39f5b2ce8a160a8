/*
 * Moves the content with the pointer. The drag handlers turn pointer positions into steps since
 * the last event, and ScrollBy limits each step in screen space before converting it to the units
 * of the content's parent. `dragging` and `lastPointer` carry the drag between events.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/object/EngineContext.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// The part of `delta` that keeps [min, min + size] covering [viewMin, viewMin + viewSize].
float Limit(float delta, float min, float size, float viewMin, float viewSize) {
    // Beyond this test the lower bound of the clamp is below the upper one, as std::clamp
    // requires.
    if (size <= viewSize) return 0;
    // Content 300 wide at 0 in a view 100 wide at 0 may sit from -200 to 0, so a delta of -250 is
    // cut to -200.
    float moved = std::clamp(min + delta, viewMin + viewSize - size, viewMin);
    return moved - min;
}
}  // namespace

UiRect* ScrollView::Viewport() const {
    if (UiRect* rect = viewport.Get()) return rect;
    return Object().FindComponent<UiRect>();
}

void ScrollView::OnDragStarted(const PointerEvent& event) {
    dragging = true;
    // Taken from the press, so the first step includes the distance covered before the drag began.
    lastPointer = event.pressPosition;
}

void ScrollView::OnDragMoved(const PointerEvent& event) {
    if (!dragging) OnDragStarted(event);
    ScrollBy(event.position - lastPointer);
    // Follows the pointer even when a limit held the content back, so turning round moves it at
    // once.
    lastPointer = event.position;
}

void ScrollView::OnDragEnded(const PointerEvent& event) {
    if (dragging) ScrollBy(event.position - lastPointer);
    dragging = false;
}

void ScrollView::ScrollBy(Vector2 screenDelta) {
    UiRect* moved = content.Get();
    UiRect* view = Viewport();
    if (!moved || !view || !IsRunning()) return;
    // The limits need the content's size as it is now (items come and go).
    GetEngine().Service<UiSystem>().UpdateLayout();
    const Rect c = moved->ScreenRect();
    const Rect v = view->ScreenRect();
    Vector2 delta{horizontal ? Limit(screenDelta.x, c.x, c.width, v.x, v.width) : 0,
                  vertical ? Limit(screenDelta.y, c.y, c.height, v.y, v.height) : 0};
    if (delta == Vector2{}) return;
    Transform& transform = moved->GetTransform();
    // The content moves in its parent's units.
    Vector3 parentScale = transform.Parent() ? transform.Parent()->LossyScale() : Vector3{1, 1, 1};
    if (parentScale.x == 0 || parentScale.y == 0) return;
    Vector3 local = transform.LocalPosition();
    // Screen distance over parent scale: 30 pixels under a parent scaled by 2 is 15 local units.
    transform.SetLocalPosition({local.x + delta.x / std::fabs(parentScale.x), local.y + delta.y / std::fabs(parentScale.y),
                                local.z});
}

TQ_REGISTER_COMPONENT(ScrollView, engine::Component) {
    type.Field("content", &ScrollView::content);
    type.Field("viewport", &ScrollView::viewport);
    type.Field("horizontal", &ScrollView::horizontal);
    type.Field("vertical", &ScrollView::vertical);
    type.Field("scrollSensitivity", &ScrollView::scrollSensitivity);
    type.Property("IsDragging", &ScrollView::IsDragging);
}

}  // namespace engine
