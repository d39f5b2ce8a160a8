#pragma once
// The player character: walks over the navigation mesh to requested points,
// keeps its facing, knows whether the player may control it and locks
// control for the length of each action, and carries at most one object in
// its hand. Walking, actions and the hand are announced through code-level
// events that the animation and audio turn into triggers and sounds.
//
// The navigation agent on the same object plans the path and simulates the
// walk but does not move the object: every frame the character moves itself
// towards the agent's simulated position at the agent's speed, and decides
// itself when it has arrived, so that it ends exactly on the requested point
// rather than at the agent's stopping distance from it.
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector3.h"
#include "engine/navigation/NavAgent.h"
#include "engine/sched/TimerHandle.h"
#include "player/IHeldObject.h"

class PlayerCharacter : public engine::Component {
    TQ_REFLECT(PlayerCharacter)
public:
    // Control-lock lengths, seconds: the lengths of the action animations.
    static constexpr float InteractLockTime = 1.4f;
    static constexpr float RefuseLockTime = 1.8f;
    static constexpr float PutLockTime = 1.4f;
    static constexpr float DestroyLockTime = 1.4f;
    static constexpr float PickLockTime = 1.4f;
    // A picked object reaches the hand this long after the pick starts...
    static constexpr float PickAttachDelay = 1.2f;
    // ...and slides into it in this time.
    static constexpr float PickSlideTime = 0.2f;
    // A horizontal step of at most this many world units does not turn the character.
    static constexpr float FacingDeadZone = 0.02f;

    // The newest character created; reads as none once it is destroyed.
    static inline engine::Ref<PlayerCharacter> Instance;

    // Walking. A walk request while not Controllable() is ignored and the
    // current walk goes on. targetPoint.z is ignored. onMoveFinished (may be
    // empty) is called once on arrival, never when the walk is stopped or
    // replaced by another request. A target with no point of the mesh within
    // reach arrives at once where the character stands.
    void TryMoveToLocation(engine::Vector3 targetPoint, std::function<void()> onMoveFinished = {});
    // Stops the walk without calling its completion action.
    void StopMoving();
    // Deltas added within one frame are walked as one request next frame.
    void AddMoveDelta(engine::Vector3 delta);
    // Puts the object at (x, y), keeping its own z; the agent is not touched.
    void SetPositionXY(engine::Vector3 position);

    bool IsMoving() const { return isMoving; }
    // Raises onIsMovingChanged(value) first when it differs.
    void IsMoving(bool value);
    bool FaceRight() const { return faceRight; }
    void FaceRight(bool value) { faceRight = value; }
    engine::Ref<engine::NavAgent> NavmeshAgent() const { return navAgent; }
    float MoveSpeed() const;

    // Control. Setting it directly does not cancel a pending lock timer,
    // which gives control back when it fires.
    bool Controllable() const { return mController; }
    void Controllable(bool value) { mController = value; }
    // Locks control for `second` seconds; nothing happens while already locked.
    void SetUncontrollableFor(float second);

    // Actions. Interact and Refuse do nothing at all while the hand holds an
    // object; dropping and destroying do nothing with an empty hand.
    void Interact(bool upDirection);
    void Refuse();
    // The object arrives in the hand PickAttachDelay later (if it still exists).
    void PickObjectOnHand(IHeldObject& obj);
    // Puts the held object down where the character stands.
    void DropOnHandObject();
    // Throws the held object 2 units towards the side the character faces.
    void DestroyOnHandObject();
    engine::Ref<IHeldObject> OnHandObject() const { return onHandObject; }
    // Raises onHandHoldChanged first when it is another object (a destroyed
    // object counts as none).
    void OnHandObject(engine::Ref<IHeldObject> value);

    // Invokes the stage's event if there is one, then applies the rewarded
    // speed upgrade while it is active (multiplying the agent's speed again
    // on each call).
    void InitializeForStage(int stage);

    // The hand point to which a held object is attached.
    engine::Ref<engine::Transform> handTransformRef;
    // Index = appearance stage.
    std::vector<engine::DesignerEvent<>> onStageInitialization;

    engine::CallbackList<bool> onIsMovingChanged;
    engine::CallbackList<> onRefuse;
    // true for a high interaction (reach), false otherwise (pick).
    engine::CallbackList<bool> onInteract;
    engine::CallbackList<> onDestroy;
    engine::CallbackList<> onPut;
    // true when the hand now holds an object.
    engine::CallbackList<bool> onHandHoldChanged;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void WalkStep();
    // Stops the agent and ends IsMoving; the walk itself stays requested.
    void HaltForAction();

    engine::Ref<engine::NavAgent> navAgent;
    bool isMoving = false;
    bool faceRight = false;
    bool mController = true;
    std::optional<engine::Vector3> moveDelta;
    engine::Ref<IHeldObject> onHandObject;
    std::function<void()> onMoved;
    engine::TimerHandle controllableTimer;
    bool updateTransform = false;
};
