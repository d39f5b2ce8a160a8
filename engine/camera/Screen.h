#pragma once
// The screen the cameras show the world on: its size in pixels (origin at
// the bottom-left), and the cameras that are live, of which one is the view
// camera: the one drawn and the one pointer positions are converted through. The window sets the size when it opens and when it is resized;
// headless runs keep the default.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/object/EngineService.h"
#include "engine/base/Vector2.h"

namespace engine {

class Camera;

class Screen : public EngineService {
public:
    explicit Screen(EngineContext& engine) : EngineService(engine) {}

    Vector2 Size() const { return size; }
    // Sizes below one pixel are taken as one.
    void SetSize(Vector2 pixels);
    float Aspect() const { return size.x / size.y; }

    // The camera set by SetViewCamera while it is live, else the first live
    // camera (in the order they were enabled), else none.
    Camera* ViewCamera() const;
    // The game's camera controller names its camera here; none clears it.
    void SetViewCamera(Ref<Camera> camera) { chosen = std::move(camera); }

private:
    friend class Camera;

    Vector2 size{1280, 720};
    std::vector<Camera*> cameras;
    Ref<Camera> chosen;
};

}  // namespace engine
