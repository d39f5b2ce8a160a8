/*
 * Turns pointer events into a drag of a rigid body. A press stores the grabbed point in the body's
 * coordinates and the finger in world coordinates; each physics step then reads the pointer again,
 * moves the world target and applies a clamped spring and damper force at the grabbed point.
 * Starts and ends are announced through ChainDraggingController::onDraggingChanged, and
 * draggedDistance outlives the drag so that the tap handler can tell a drag from a tap.
 */
#include "mechanisms/RemoteDraggable.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/object/EngineContext.h"
#include "engine/input/PointerInput.h"
#include "engine/object/SceneObject.h"
#include "game/Messenger.h"
#include "mechanisms/ChainDraggingController.h"
#include "player/CameraController.h"
#include "player/PlayerCharacter.h"

namespace {

std::optional<engine::Vector2> ScreenToWorld(engine::Vector2 screen) {
    const CameraController* controller = CameraController::Instance.Get();
    const engine::Camera* camera = controller ? controller->MainCamera().Get() : nullptr;
    if (!camera) return std::nullopt;
    return camera->ScreenToWorld({screen.x, screen.y, 0}).XY();
}

// A longer vector is scaled down and keeps its direction: (6, 8) with a limit of 5 has length 10
// and becomes (3, 4). The test for a length above 0 prevents a division by zero.
engine::Vector2 ClampLength(engine::Vector2 value, float maxLength) {
    const float length = value.Length();
    return length > maxLength && length > 0 ? value * (maxLength / length) : value;
}

}  // namespace

void RemoteDraggable::OnPointerPressed(const engine::PointerEvent& event) {
    if (!isDragging && inRange) StartDragging(event);
}

void RemoteDraggable::OnPointerReleased(const engine::PointerEvent&) { EndDragging(); }

void RemoteDraggable::OnPointerTapped(const engine::PointerEvent& event) {
    // EndDragging leaves draggedDistance as it was, so the travel can still be read here after the
    // release.
    if (!passClickEvent || draggedDistance >= MinDragDistance) return;
    const std::optional<engine::Vector2> world = ScreenToWorld(event.position);
    if (!world) {
        engine::Log::Error("RemoteDraggable '" + Object().Path() + "': no camera controller with a camera");
        return;
    }
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get())
        player->TryMoveToLocation({world->x, world->y, GetTransform().Position().z});
    Messenger::NavigationClicked.Publish(*world);
}

void RemoteDraggable::StartDragging(const engine::PointerEvent& event) {
    engine::SceneObject* hit = event.hitObject.Get();
    engine::RigidBody2D* body = hit ? hit->FindComponent<engine::RigidBody2D>() : nullptr;
    if (!body) return;
    const std::optional<engine::Vector2> world = ScreenToWorld(event.position);
    if (!world) {
        engine::Log::Error("RemoteDraggable '" + Object().Path() + "': no camera controller with a camera");
        return;
    }
    draggedBody = body->SelfRef<engine::RigidBody2D>();
    lastPointerPosition = event.position;
    dragWorldPosition = *world;
    // Kept in local coordinates so that the grabbed point follows the body as it moves and turns;
    // OnFixedStep converts it back to world coordinates.
    dragRelativePos = body->GetTransform().InverseTransformPoint({world->x, world->y, 0}).XY();
    isDragging = true;
    draggedDistance = 0;
    engine::Log::Info("Start Drag " + Object().Name());
    ChainDraggingController::onDraggingChanged.Invoke(*this, true);
}

void RemoteDraggable::EndDragging() {
    // Cleared before the listeners run, so that a drag started by one of them is not wiped here.
    isDragging = false;
    if (engine::RigidBody2D* body = draggedBody.Get()) body->SetVelocity({});
    engine::Log::Info("End Drag " + Object().Name());
    ChainDraggingController::onDraggingChanged.Invoke(*this, false);
}

void RemoteDraggable::OnFixedStep() {
    if (!isDragging) return;
    if (!inRange) {
        EndDragging();
        // A listener may have started another drag at once.
        if (!isDragging) return;
    }
    const engine::Vector2 pointer = GetEngine().Service<engine::PointerInput>().Position();
    // A pointer held 4 pixels from the press point brings the sum to 4, 8 and then 12, so the
    // third step passes the threshold. The sum does not shrink during a drag, so a passed
    // threshold stays passed.
    draggedDistance += (lastPointerPosition - pointer).Length();
    // Until the threshold is passed the reference stays at the press point,
    // so each step adds the whole displacement from it.
    if (draggedDistance <= MinDragDistance) return;
    lastPointerPosition = pointer;
    // Updated even while the force is held back, so that DragWorldPosition keeps giving the
    // finger's place; without a camera the last point stays.
    if (const std::optional<engine::Vector2> world = ScreenToWorld(pointer)) dragWorldPosition = *world;
    if (!allowApplyForce) return;

    engine::RigidBody2D* body = draggedBody.Get();
    if (!body) return;
    const engine::Vector2 velocity = ClampLength(body->Velocity(), maxSpeed);
    body->SetVelocity(velocity);
    const engine::Vector2 grabbed =
        body->GetTransform().TransformPoint({dragRelativePos.x, dragRelativePos.y, 0}).XY();
    // With the default factors and the body at rest, a finger 1 unit away gives a force of 20, and
    // one 3 units away gives 60, cut to 40. At 1 unit, a speed of 5 towards the finger lowers the
    // force to 15.
    const engine::Vector2 force =
        ClampLength((dragWorldPosition - grabbed) * forceFactorP - velocity * forceFactorD, maxForce);
    // Applied away from the centre of mass, the force turns the body as well as pulling it.
    body->AddForceAtPosition(force, grabbed);
}

TQ_REGISTER_COMPONENT(RemoteDraggable, engine::Component) {
    type.Field("draggedBody", &RemoteDraggable::draggedBody);
    type.Field("forceFactorP", &RemoteDraggable::forceFactorP);
    type.Field("forceFactorD", &RemoteDraggable::forceFactorD);
    type.Field("maxForce", &RemoteDraggable::maxForce);
    type.Field("maxSpeed", &RemoteDraggable::maxSpeed);
    type.Field("passClickEvent", &RemoteDraggable::passClickEvent);
    type.Field("draggedDistance", &RemoteDraggable::draggedDistance);
    type.Field("lastPointerPosition", &RemoteDraggable::lastPointerPosition);
    type.Field("isDragging", &RemoteDraggable::isDragging);
    type.Field("dragRelativePos", &RemoteDraggable::dragRelativePos);
    type.Operation("EndDragging", &RemoteDraggable::EndDragging);
    // The cast picks the setter, because the getter shares its name.
    type.Operation("InRange", static_cast<void (RemoteDraggable::*)(bool)>(&RemoteDraggable::InRange));
    type.Operation("AllowApplyForce", static_cast<void (RemoteDraggable::*)(bool)>(&RemoteDraggable::AllowApplyForce));
    type.Property("InRange", static_cast<bool (RemoteDraggable::*)() const>(&RemoteDraggable::InRange));
    type.Property("DragWorldPosition",
                  static_cast<engine::Vector2 (RemoteDraggable::*)() const>(&RemoteDraggable::DragWorldPosition));
    type.Property("AllowApplyForce", static_cast<bool (RemoteDraggable::*)() const>(&RemoteDraggable::AllowApplyForce));
}
