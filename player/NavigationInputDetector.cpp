/*
 * Resolves a tap to a world point, offers it to the player as a walk target, then publishes the
 * same point.
 */
#include "player/NavigationInputDetector.h"

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/object/EngineContext.h"
#include "game/Messenger.h"
#include "player/CameraController.h"
#include "player/PlayerCharacter.h"

void NavigationInputDetector::OnPointerTapped(const engine::PointerEvent& event) {
    const CameraController* controller = CameraController::Instance.Get();
    const engine::Camera* camera = controller ? controller->MainCamera().Get() : nullptr;
    // A missing camera drops the tap altogether, with neither walk nor announcement, even when the
    // event carries its own world position.
    if (!camera) {
        engine::Log::Error("NavigationInputDetector '" + Object().Path() + "': no camera controller with a camera");
        return;
    }
    // The controller's camera is the engine's view camera, so the event's world point is through it.
    const engine::Vector2 world =
        event.hasWorldPosition ? event.worldPosition : camera->ScreenToWorld({event.position.x, event.position.y, 0}).XY();
    // The z only completes the vector: both the walk request and the message use x and y alone.
    const engine::Vector3 target{world.x, world.y, GetTransform().Position().z};
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) player->TryMoveToLocation(target);
    Messenger::NavigationClicked.Publish({target.x, target.y});
}

TQ_REGISTER_COMPONENT(NavigationInputDetector, engine::Component) {}
