/*
 * Queues raw pointer events as they arrive and, once per input step, replays them as gestures to
 * components on the objects under the pointer. ProcessInput hands each queued event to DoPress,
 * DoMove or DoRelease. The press searches the hits once and stores the release, tap and drag
 * receivers, and the later events of the gesture work from that stored state. Receivers are held
 * as Refs and resolved through As before each handler call, because an earlier handler may have
 * stopped or destroyed them. The pointer's position, delta and world point are updated before a
 * handler runs, since MakeEvent reads them from the members.
 */
#include "engine/input/PointerInput.h"

#include <algorithm>
#include <utility>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/IScreenPointerTarget.h"
#include "engine/input/PointerHandlers.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {

// Resolves a stored receiver at the moment of the call. One that is gone, is no longer running or
// lacks this interface gives null, and its event is dropped without a message.
template <class Handler>
Handler* As(const Ref<Component>& component) {
    Component* live = component.Get();
    return live && live->IsRunning() ? dynamic_cast<Handler*>(live) : nullptr;
}

// Depth is the plain z difference, so the camera's rotation plays no part, and both planes are
// inclusive. With the camera at z -10, near 0.3 and far 1000, a collider at z 0 has depth 10 and
// passes; one at z -10 has depth 0 and does not.
bool InClipRange(const Collider2D& collider, const Camera& camera) {
    const float depth = collider.GetTransform().Position().z - camera.GetTransform().Position().z;
    return depth >= camera.nearClipPlane && depth <= camera.farClipPlane;
}

// With several interfaces, a component matches when it has at least one of them. Within one object
// the order of its components decides.
template <class... Handlers>
Component* FirstHandlerFrom(SceneObject& object) {
    // The hit object first, then its parents: the nearest handler takes it.
    for (SceneObject* at = &object; at; at = at->Parent())
        for (const auto& component : at->Components())
            if (component->IsRunning() && !component->IsDestroyPending() &&
                (dynamic_cast<Handlers*>(component.get()) || ...))
                return component.get();
    return nullptr;
}

}  // namespace

void PointerInput::Press(Vector2 screenPoint) {
    queue.push_back({RawKind::Press, screenPoint});
    queued.Invoke(Action::Press, screenPoint);
}

void PointerInput::Move(Vector2 screenPoint) {
    // Only the newest entry is merged, so a move never slips past a press or release: move a,
    // press, move b, move c leaves move a, press, move c. DoMove takes its delta from the last
    // dispatched position, so the merged move still covers the whole travel. Listeners of `queued`
    // hear each move regardless.
    if (!queue.empty() && queue.back().kind == RawKind::Move)
        queue.back().point = screenPoint;
    else
        queue.push_back({RawKind::Move, screenPoint});
    queued.Invoke(Action::Move, screenPoint);
}

void PointerInput::Release(Vector2 screenPoint) {
    queue.push_back({RawKind::Release, screenPoint});
    queued.Invoke(Action::Release, screenPoint);
}

void PointerInput::Tap(Vector2 screenPoint) {
    Press(screenPoint);
    Release(screenPoint);
}

void PointerInput::ProcessInput() {
    // Events queued by handlers wait for the next frame.
    std::vector<RawEvent> events;
    // Walking `queue` itself would break as soon as a handler queued an event, since growing the
    // vector can invalidate the loop's iterators.
    events.swap(queue);
    for (const RawEvent& event : events) {
        switch (event.kind) {
            case RawKind::Press: DoPress(event.point); break;
            case RawKind::Move: DoMove(event.point); break;
            case RawKind::Release: DoRelease(event.point); break;
        }
    }
}

// Null when there is no Screen service or it has no view camera; callers then treat the pointer as
// having no world point.
Camera* PointerInput::ViewCamera() const {
    Screen* screen = engine.FindService<Screen>();
    return screen ? screen->ViewCamera() : nullptr;
}

// Builds the front-to-back list that Find and FindDragReceiver rely on: they take the first match
// and do no sorting of their own.
std::vector<PointerInput::Hit> PointerInput::HitsAt(Vector2 screenPoint, const Vector2* world) {
    std::vector<Hit> hits;

    struct Element {
        int order;
        std::size_t index;
        Component* component;
    };
    std::vector<Element> elements;
    std::vector<IScreenPointerTarget*> targets = engine.FindAllInScenes<IScreenPointerTarget>();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Casts across from the target interface to the Component of the same object; a target
        // that is not a component cannot be referenced as a hit and is skipped.
        auto* component = dynamic_cast<Component*>(targets[i]);
        if (!component || !component->IsRunning() || !targets[i]->ContainsScreenPoint(screenPoint)) continue;
        elements.push_back({targets[i]->ScreenOrder(), i, component});
    }
    // Higher orders come first, and among equals the one found later: orders 0, 5, 5 at indexes 0,
    // 1, 2 come out as 2, 1, 0. Comparing the index also keeps the result fixed, as std::sort does
    // not preserve the order of equal elements.
    std::sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) {
        return a.order != b.order ? a.order > b.order : a.index > b.index;
    });
    for (const Element& element : elements)
        hits.push_back({element.component->SelfRef(), element.component->Object().SelfRef(), true});

    Camera* camera = ViewCamera();
    // Without a camera or a world point, only UI elements can be hit.
    if (!camera || !world) return hits;
    for (Collider2D* collider : engine.Service<Physics2D>().OverlapPointAll(*world, colliderLayers))
        if (InClipRange(*collider, *camera)) hits.push_back({collider->SelfRef(), collider->Object().SelfRef(), false});
    return hits;
}

// Tests one stored hit again without looking for others, so whatever lies in front of it now is
// not considered.
bool PointerInput::StillHits(const Hit& hit, Vector2 screenPoint, const Vector2* world) {
    Component* via = hit.via.Get();
    if (!via || !via->IsRunning() || hit.object.IsNone()) return false;
    // Both casts rely on `onScreen` as HitsAt set it: true only for components found through
    // IScreenPointerTarget, false only for colliders.
    if (hit.onScreen) return dynamic_cast<IScreenPointerTarget&>(*via).ContainsScreenPoint(screenPoint);
    Camera* camera = ViewCamera();
    const auto& collider = static_cast<const Collider2D&>(*via);
    // The layer mask is checked by hand because no physics query filters here: for layer 3 and
    // mask 8, 8 >> 3 is 1 and the collider counts.
    return camera && world && ((colliderLayers >> collider.Layer()) & 1u) && InClipRange(collider, *camera) &&
           collider.OverlapPoint(*world);
}

// The receiver keeps the object that was hit, which may be a child of the object whose component
// handles the event.
template <class Handler>
PointerInput::Receiver PointerInput::Find(const std::vector<Hit>& hits) {
    for (const Hit& hit : hits)
        if (SceneObject* object = hit.object.Get())
            if (Component* found = FirstHandlerFrom<Handler>(*object)) return {found->SelfRef(), hit.object};
    return {};
}

// Leaves the pointer's own position and gesture untouched, so it can be called at any time, even
// during a drag.
Ref<SceneObject> PointerInput::TapReceiverAt(Vector2 screenPoint) {
    // Any point, not the pointer's own: its own way through the camera.
    Camera* camera = ViewCamera();
    const Vector2 world = camera ? camera->ScreenToWorld({screenPoint.x, screenPoint.y, 0}).XY() : Vector2{};
    return Find<IPointerTapHandler>(HitsAt(screenPoint, camera ? &world : nullptr)).hitObject;
}

// One of the three drag interfaces is enough to claim the drag. A near component with only
// IDragMoveHandler therefore wins over a parent with all three, and its start and end calls are
// dropped by As.
PointerInput::Receiver PointerInput::FindDragReceiver(const std::vector<Hit>& hits) {
    for (const Hit& hit : hits)
        if (SceneObject* object = hit.object.Get())
            if (Component* found = FirstHandlerFrom<IDragStartHandler, IDragMoveHandler, IDragEndHandler>(*object))
                return {found->SelfRef(), hit.object};
    return {};
}

PointerEvent PointerInput::MakeEvent(const Receiver& receiver) const {
    return {position, delta, pressPosition, receiver.hitObject, worldPosition, hasWorldPosition};
}

// Without a camera the world point is zero, which is also a valid point; `hasWorldPosition` tells
// the two apart.
void PointerInput::SetPosition(Vector2 point) {
    position = point;
    Camera* camera = ViewCamera();
    hasWorldPosition = camera != nullptr;
    worldPosition = camera ? camera->ScreenToWorld({point.x, point.y, 0}).XY() : Vector2{};
}

void PointerInput::DoPress(Vector2 point) {
    // A press while pressed (a release the platform lost) ends the old gesture first.
    if (pressed) DoRelease(position);
    pressed = true;
    dragging = false;
    delta = {};
    SetPosition(point);
    pressPosition = point;
    // All receivers are chosen before the press handler runs, so what that handler shows, hides or
    // moves cannot change who gets the rest of the gesture.
    pressHits = HitsAt(point, hasWorldPosition ? &worldPosition : nullptr);
    const Receiver press = Find<IPointerPressHandler>(pressHits);
    releaseReceiver = Find<IPointerReleaseHandler>(pressHits);
    tapReceiver = Find<IPointerTapHandler>(pressHits);
    dragReceiver = FindDragReceiver(pressHits);
    if (auto* handler = As<IPointerPressHandler>(press.component)) handler->OnPointerPressed(MakeEvent(press));
}

void PointerInput::DoMove(Vector2 point) {
    // Must come before SetPosition, which overwrites the old position.
    delta = point - position;
    SetPosition(point);
    if (!pressed) return;
    // Distance counts from the press, not from the last move, so small motions add up. A press at
    // (100, 100) moved to (106, 108) is exactly 10 away and starts a drag at the default
    // threshold.
    if (!dragging && dragReceiver.component && Vector2::Distance(point, pressPosition) >= dragThreshold) {
        dragging = true;
        // Only the receiver that takes the drag loses its tap.
        if (dragReceiver.component == tapReceiver.component) tapReceiver = {};
        if (auto* handler = As<IDragStartHandler>(dragReceiver.component))
            handler->OnDragStarted(MakeEvent(dragReceiver));
    }
    // Also runs for the event that started the drag, so a start is followed at once by a move with
    // the same position and delta.
    if (dragging)
        if (auto* handler = As<IDragMoveHandler>(dragReceiver.component)) handler->OnDragMoved(MakeEvent(dragReceiver));
}

void PointerInput::DoRelease(Vector2 point) {
    if (!pressed) {
        delta = point - position;
        SetPosition(point);
        return;
    }
    // A release at a new point first counts as a move there, so a drag gets its last motion, or
    // even begins, before it ends.
    if (point != position) {
        DoMove(point);
    } else {
        delta = {};
        // The camera may have moved since the last event: the release's world point is its own.
        SetPosition(point);
    }
    // The gesture is taken out of the members before any handler is called: handlers see IsPressed
    // and IsDragging as false, and the local copies still say whom to notify. The order is
    // release, tap, drag end.
    pressed = false;
    const Receiver release = std::exchange(releaseReceiver, {});
    const Receiver tap = std::exchange(tapReceiver, {});
    const Receiver drag = std::exchange(dragReceiver, {});
    const std::vector<Hit> hits = std::exchange(pressHits, {});
    const bool wasDragging = std::exchange(dragging, false);

    if (auto* handler = As<IPointerReleaseHandler>(release.component)) handler->OnPointerReleased(MakeEvent(release));
    if (tap.component) {
        // The press's hits that the release point still lies on, front to
        // back: the tap is the press receiver's when it is still the first.
        std::vector<Hit> stillHit;
        for (const Hit& hit : hits)
            if (StillHits(hit, point, hasWorldPosition ? &worldPosition : nullptr)) stillHit.push_back(hit);
        const Receiver now = Find<IPointerTapHandler>(stillHit);
        // If the press's first tap receiver has moved away and another of its hits now comes
        // first, the two differ and nobody gets a tap.
        if (now.component == tap.component)
            if (auto* handler = As<IPointerTapHandler>(now.component)) handler->OnPointerTapped(MakeEvent(now));
    }
    if (wasDragging)
        if (auto* handler = As<IDragEndHandler>(drag.component)) handler->OnDragEnded(MakeEvent(drag));
}

}  // namespace engine
