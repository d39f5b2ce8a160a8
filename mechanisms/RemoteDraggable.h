#pragma once
// A body the player drags with a finger from a distance, while it is in the
// range of the force field in control. The finger does not move the body:
// every physics step a spring and damper pull the grabbed point towards the
// finger's world position, so the body keeps colliding and pushing as it
// goes. The chain (ChainDraggingController) hears of every drag start and
// end and holds the force back until its mouth has reached the grabbed point.
//
// A drag takes effect only once the pointer has travelled more than
// MinDragDistance pixels since the press; until then a release counts as a
// tap, which is passed on as a walk request to the tapped point.
//
// Order within a frame: the physics steps read the pointer as the previous
// frame's input step left it; presses, releases and taps arrive in the
// input step after them.
#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/input/PointerHandlers.h"
#include "engine/object/Component.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "interaction/IForceFieldEffectable.h"

class RemoteDraggable : public engine::Component,
                        public IForceFieldEffectable,
                        public engine::IPointerPressHandler,
                        public engine::IPointerReleaseHandler,
                        public engine::IPointerTapHandler {
    TQ_REFLECT(RemoteDraggable)
public:
    // Screen pixels of pointer travel that a drag needs before it pulls, and
    // below which a tap counts as a tap.
    static constexpr float MinDragDistance = 10.0f;

    // Starts a drag when none runs and the object is in range.
    void OnPointerPressed(const engine::PointerEvent& event) override;
    // Ends the drag; also when none was running.
    void OnPointerReleased(const engine::PointerEvent& event) override;
    // Walks the player to the tapped point unless the last drag travelled.
    void OnPointerTapped(const engine::PointerEvent& event) override;

    // Grabs the body of the event's hit object at the pointer; nothing when
    // that object has no rigid body or there is no camera to convert with.
    void StartDragging(const engine::PointerEvent& event);
    // Stops the drag and zeroes the velocity of the body last dragged.
    void EndDragging();

    bool InRange() const override { return inRange; }
    void InRange(bool value) override { inRange = value; }
    // The finger's world position.
    engine::Vector2 DragWorldPosition() const { return dragWorldPosition; }
    void DragWorldPosition(engine::Vector2 value) { dragWorldPosition = value; }
    // Whether the pull may act; the chain writes it every frame while it
    // follows this object.
    bool AllowApplyForce() const { return allowApplyForce; }
    void AllowApplyForce(bool value) { allowApplyForce = value; }
    bool IsDragging() const { return isDragging; }

    engine::Ref<engine::RigidBody2D> draggedBody;
    // Spring: force per world unit between the finger and the grabbed point.
    float forceFactorP = 20;
    // Damper: force per unit of the body's velocity.
    float forceFactorD = 1;
    float maxForce = 40;
    // The body's speed is clamped to this before the force is computed.
    float maxSpeed = 5;
    bool passClickEvent = true;
    // Pixels of pointer travel of the current or last drag.
    float draggedDistance = 0;
    engine::Vector2 lastPointerPosition;
    bool isDragging = false;
    // The grabbed point in the body's local coordinates.
    engine::Vector2 dragRelativePos;

protected:
    void OnFixedStep() override;

private:
    bool inRange = false;
    engine::Vector2 dragWorldPosition;
    bool allowApplyForce = true;
};
