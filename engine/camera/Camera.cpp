/*
 * Converts points between screen pixels and the world, and keeps the Screen's list of live cameras
 * in step with enabling and disabling. The list holds plain pointers in the order of enabling, so
 * each camera must leave it when it is disabled. Both conversions go through the screen size and
 * HalfExtents and undo each other, which means a change to one needs the matching change in the
 * other.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/camera/Screen.h"

namespace engine {

void Camera::OnEnabled() { GetEngine().Service<Screen>().cameras.push_back(this); }

void Camera::OnDisabled() {
    // Looked up with FindService because there may be no Screen; then there is no list to leave.
    if (Screen* screen = GetEngine().FindService<Screen>()) {
        auto& cameras = screen->cameras;
        cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    }
}

Camera* Camera::Main() {
    if (!EngineContext::HasCurrent()) return nullptr;
    Screen* screen = EngineContext::Current().FindService<Screen>();
    return screen ? screen->ViewCamera() : nullptr;
}

float Camera::Aspect() const { return GetEngine().Service<Screen>().Aspect(); }

Vector2 Camera::ScreenSize() const { return GetEngine().Service<Screen>().Size(); }

// With the default 1280x720 screen and a size of 5 this is about (8.89, 5).
Vector2 Camera::HalfExtents() const { return {Aspect() * orthographicSize, orthographicSize}; }

Vector3 Camera::ScreenToWorld(Vector3 screenPoint) const {
    const Vector2 size = ScreenSize();
    const Vector2 half = HalfExtents();
    // Pixels map to -1..1 across the view and then to world units: at 1280x720 with size 5, pixel
    // (960, 540) becomes (0.5, 0.5) and then about (4.44, 2.5). z passes through as distance in
    // front.
    const Vector3 local{(screenPoint.x / size.x * 2 - 1) * half.x, (screenPoint.y / size.y * 2 - 1) * half.y,
                        screenPoint.z};
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * local;
}

Vector3 Camera::WorldToScreen(Vector3 worldPoint) const {
    const Vector2 size = ScreenSize();
    const Vector2 half = HalfExtents();
    const Transform& transform = GetTransform();
    const Vector3 local = transform.Rotation().Inverse() * (worldPoint - transform.Position());
    // A view of no width or height cannot be divided by, so that coordinate becomes 0. Points
    // outside the view are not clamped and land outside 0..size.
    const float x = half.x > 0 ? (local.x / half.x + 1) * 0.5f * size.x : 0;
    const float y = half.y > 0 ? (local.y / half.y + 1) * 0.5f * size.y : 0;
    return {x, y, local.z};
}

TQ_REGISTER_COMPONENT(Camera, engine::Component) {
    // These strings are the keys scene files use, so renaming one makes files that hold the old
    // key fail to load.
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Property("Aspect", &Camera::Aspect);
}

}  // namespace engine
