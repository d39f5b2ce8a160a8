#pragma once
// What a pointer handler receives. Screen points are in pixels with the
// origin at the bottom-left of the screen.
#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"

namespace engine {

class SceneObject;

struct PointerEvent {
    Vector2 position;
    // Since the pointer's previous event.
    Vector2 delta;
    // Where the pointer went down.
    Vector2 pressPosition;
    // The object whose UI element or collider was hit on the way to this
    // receiver (the handler may sit on one of its parents). Release, tap and
    // drag events go to receivers found at the press and carry their press hit.
    Ref<SceneObject> hitObject;
    // `position` in world units through the screen's view camera, converted
    // once when the pointer event came in; hasWorldPosition is false when
    // there was no live camera.
    Vector2 worldPosition{};
    bool hasWorldPosition = false;
};

}  // namespace engine
