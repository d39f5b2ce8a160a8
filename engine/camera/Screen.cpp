#include "engine/camera/Screen.h"

#include <algorithm>

#include "engine/object/SceneObject.h"
#include "engine/camera/Camera.h"

namespace engine {

void Screen::SetSize(Vector2 pixels) { size = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)}; }

Camera* Screen::MainCamera() const {
    for (Camera* camera : cameras)
        if (camera->Object().HasTag("MainCamera")) return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace engine
