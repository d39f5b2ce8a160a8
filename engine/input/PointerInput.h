#pragma once
// The pointer service: one pointer (a finger or the mouse), its raw events
// queued by the platform or the input script and dispatched in the frame's
// input step to the receivers under the pointer (PointerHandlers.h has the
// events and who gets them).
//
// Receivers are tried front to back: UI elements first (IScreenPointerTarget,
// top-most first), then the 2D colliders that contain the point under the
// main camera, nearest to the camera first (Physics2D's point query order);
// colliders outside the camera's clip range are not hit.
//
// The hits found at the press serve the whole gesture: a tap goes to the
// press's tap receiver when the release point still lies on the UI element
// or collider it was found through (nothing made or moved under the pointer
// in between takes it over), and no new search runs at the release.
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/object/EngineService.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Camera;
class Component;

class PointerInput : public EngineService {
public:
    enum class Action { Press, Move, Release };

    explicit PointerInput(EngineContext& engine) : EngineService(engine) {}

    // Raw events in screen pixels (origin bottom-left), dispatched in order
    // at the next input step. Moves in a row are taken as one.
    void Press(Vector2 screenPoint);
    void Move(Vector2 screenPoint);
    void Release(Vector2 screenPoint);
    // Press and release at one point.
    void Tap(Vector2 screenPoint);
    // Every raw event as it is queued, before the frame that dispatches it
    // (a recorder listens here).
    CallbackList<Action, Vector2> queued;

    // The object whose receiver a tap at `screenPoint` would reach now (a
    // UI element or a collider's object), or none. The window shows a hand
    // cursor over it.
    Ref<SceneObject> TapReceiverAt(Vector2 screenPoint);

    // The pointer as of the last dispatched event.
    Vector2 Position() const { return position; }
    bool IsPressed() const { return pressed; }
    bool IsDragging() const { return dragging; }

    // Travel from the press, in pixels, after which a drag begins.
    float dragThreshold = 10;
    // Layers of the colliders that take the pointer.
    unsigned colliderLayers = kAllLayers;

    void ProcessInput() override;

private:
    enum class RawKind { Press, Move, Release };
    struct RawEvent {
        RawKind kind;
        Vector2 point;
    };
    // A UI element or a collider under the pointer, and its object.
    struct Hit {
        Ref<Component> via;
        Ref<SceneObject> object;
        bool onScreen = false;  // a UI element (IScreenPointerTarget), else a collider
    };
    struct Receiver {
        Ref<Component> component;
        Ref<SceneObject> hitObject;
    };

    // The screen's view camera, through which every pointer event sees the world.
    Camera* ViewCamera() const;
    // `world`: the screen point through the view camera (none without one).
    std::vector<Hit> HitsAt(Vector2 screenPoint, const Vector2* world);
    // Whether a hit still takes the pointer at this point: live, and the
    // point on its UI element, or on its collider within the camera's range.
    bool StillHits(const Hit& hit, Vector2 screenPoint, const Vector2* world);
    template <class Handler>
    static Receiver Find(const std::vector<Hit>& hits);
    static Receiver FindDragReceiver(const std::vector<Hit>& hits);
    PointerEvent MakeEvent(const Receiver& receiver) const;

    // Moves the pointer to `point` and converts it to the world once.
    void SetPosition(Vector2 point);
    void DoPress(Vector2 point);
    void DoMove(Vector2 point);
    void DoRelease(Vector2 point);

    std::vector<RawEvent> queue;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 worldPosition;
    bool hasWorldPosition = false;
    bool pressed = false;
    bool dragging = false;
    std::vector<Hit> pressHits;
    Receiver releaseReceiver;
    Receiver tapReceiver;
    Receiver dragReceiver;
};

}  // namespace engine
