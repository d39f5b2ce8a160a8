/*
 * Keeps both sides of the screen at one pixel or more, so Aspect can divide by the height, and
 * picks the view camera from the live list.
 */
#include "engine/camera/Screen.h"

#include <algorithm>

#include "engine/object/SceneObject.h"
#include "engine/camera/Camera.h"

namespace engine {

void Screen::SetSize(Vector2 pixels) { size = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)}; }

Camera* Screen::ViewCamera() const {
    // A chosen camera that is disabled stays chosen and takes over again once it is enabled.
    if (Camera* camera = chosen.Get())
        if (std::find(cameras.begin(), cameras.end(), camera) != cameras.end()) return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace engine
