/*
 * Centres the camera on the player after each frame and then clamps it to the level's rectangle.
 * The order matters, because FollowPlayer writes x and y afresh and would undo an earlier clamp.
 * Without a camera, both steps leave the scene as it is.
 */
#include "player/CameraController.h"

#include <algorithm>

#include "engine/camera/Screen.h"
#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "game/LevelContainer.h"
#include "player/PlayerCharacter.h"

void CameraController::OnCreated() {
    Instance = SelfRef<CameraController>();
    engine::Camera* camera = Object().FindComponent<engine::Camera>();
    MainCamera(camera ? camera->SelfRef<engine::Camera>() : engine::Ref<engine::Camera>());
}

void CameraController::MainCamera(engine::Ref<engine::Camera> camera) {
    mainCamera = std::move(camera);
    // Reads the member, since the parameter has just been moved from.
    GetEngine().Service<engine::Screen>().SetViewCamera(mainCamera);
}

void CameraController::OnAfterFrame() {
    FollowPlayer();
    ConstrainCameraRange();
}

void CameraController::FollowPlayer() {
    engine::Camera* camera = mainCamera.Get();
    const PlayerCharacter* player = PlayerCharacter::Instance.Get();
    if (!camera || !player) return;
    engine::Transform& view = camera->GetTransform();
    const engine::Vector3 at = player->GetTransform().Position();
    view.SetPosition({at.x, at.y, view.Position().z});
}

void CameraController::ConstrainCameraRange() {
    engine::Camera* camera = mainCamera.Get();
    const LevelContainer* level = LevelContainer::Instance.Get();
    if (!camera || !level) return;
    engine::Transform& view = camera->GetTransform();
    const engine::Vector3 position = view.Position();
    const engine::Vector2 half = camera->HalfExtents();
    // The bounds are for the view's centre, so they lie half a view inside the level. For a level
    // from 0 to 20 and a half width of 8, x stays within 8 to 12; for a level from 0 to 10 the
    // bounds are 8 and 2, and x becomes 8.
    const engine::Vector2 upper = level->levelRange.Max() - half;
    const engine::Vector2 lower = level->levelRange.Min() + half;
    // max after min: on an axis narrower than the view the lower bound wins.
    const float x = std::max(lower.x, std::min(upper.x, position.x));
    const float y = std::max(lower.y, std::min(upper.y, position.y));
    view.SetPosition({x, y, position.z});
}

TQ_REGISTER_COMPONENT(CameraController, engine::Component) {
    type.Field("mainCamera", &CameraController::mainCamera);
    type.Operation("FollowPlayer", &CameraController::FollowPlayer);
    type.Operation("ConstrainCameraRange", &CameraController::ConstrainCameraRange);
}
