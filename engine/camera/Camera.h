#pragma once
// An orthographic camera looking along +z at the x–y plane: its object's
// position is the view's centre, its z-rotation turns the view. Smaller z is
// nearer to the camera and drawn in front.
//
// Screen points are in pixels with the origin at the bottom-left of the
// screen; their z is the distance in front of the camera.
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

class Camera : public Component {
    TQ_REFLECT(Camera)
public:
    // Half the view's height in world units.
    float orthographicSize = 5;
    // What lies nearer or farther than these (along +z) is not seen or hit.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    // The screen's width over its height.
    float Aspect() const;
    Vector2 ScreenSize() const;
    // Half the view's width and height in world units.
    Vector2 HalfExtents() const;

    Vector3 ScreenToWorld(Vector3 screenPoint) const;
    Vector3 WorldToScreen(Vector3 worldPoint) const;

    // The current engine's main camera (Screen::ViewCamera), or none.
    static Camera* Main();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
