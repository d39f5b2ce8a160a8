#pragma once
// Keeps the scene's orthographic camera centred on the player character
// without letting its view leave the level's rectangle, and is the access
// point through which other parts convert screen points to world points.
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/camera/Camera.h"

class CameraController : public engine::Component {
    TQ_REFLECT(CameraController)
public:
    // The newest controller created; reads as none once it is destroyed.
    static inline engine::Ref<CameraController> Instance;

    // The camera for every conversion between screen and world points.
    engine::Ref<engine::Camera> MainCamera() const { return mainCamera; }
    // Also makes it the engine's view camera (the one drawn and tapped through).
    void MainCamera(engine::Ref<engine::Camera> camera);

    // Centres the camera on the player; the camera keeps its own z.
    void FollowPlayer();
    // Moves the camera so that its view lies inside the level's range on
    // each axis; where the level is smaller than the view, the view's lower
    // or left edge lies on the level's.
    void ConstrainCameraRange();

protected:
    void OnCreated() override;
    // After the character has moved in the frame, so the view never lags.
    void OnAfterFrame() override;

private:
    engine::Ref<engine::Camera> mainCamera;
};
