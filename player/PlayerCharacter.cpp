#include "player/PlayerCharacter.h"

#include <cmath>

#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/sched/Timers.h"
#include "engine/sched/Tweens.h"
#include "game/GameController.h"
#include "game/LevelContainer.h"
#include "game/Messenger.h"

namespace {

engine::Vector2 MoveTowards(engine::Vector2 from, engine::Vector2 to, float maxDistance) {
    const engine::Vector2 delta = to - from;
    const float distance = delta.Length();
    if (distance <= maxDistance || distance == 0) return to;
    return from + delta * (maxDistance / distance);
}

// Throwing distance of a destroyed held object.
constexpr float kThrowDistance = 2;
// A dropped object lands this far below its computed resting point.
constexpr float kDropSink = 0.02f;
// The agent ends its own walk at the stopping distance, computed in floats;
// without this slack a rounding error could keep the character from arriving.
constexpr float kArrivalSlack = 1e-4f;

}  // namespace

void PlayerCharacter::OnCreated() {
    Instance = SelfRef<PlayerCharacter>();
    if (engine::NavAgent* agent = Object().FindComponent<engine::NavAgent>())
        navAgent = agent->SelfRef<engine::NavAgent>();
    // Only the newest player is placed, as only it is the Instance.
    Messenger::PlayerStartPose.Subscribe(
        [self = SelfRef<PlayerCharacter>()](const Messenger::StartPose& pose) {
            PlayerCharacter* player = self.Get();
            if (!player || Instance.Get() != player) return;
            player->SetPositionXY(pose.position);
            if (engine::NavAgent* agent = pose.warpAgent ? player->navAgent.Get() : nullptr)
                agent->Warp(pose.position.XY());
        },
        Object().SelfRef());
}

void PlayerCharacter::OnFirstFrame() {
    if (engine::NavAgent* agent = navAgent.Get()) {
        // The character moves and turns itself.
        agent->updateRotation = false;
        agent->updatePosition = false;
    }
    // Without a level container no stage is known: no stage event, but the
    // speed upgrade still applies.
    const LevelContainer* level = LevelContainer::Instance.Get();
    InitializeForStage(level ? level->stageNumber : -1);
    StopMoving();
}

void PlayerCharacter::OnFrame() {
    if (updateTransform) WalkStep();
    if (moveDelta) {
        const engine::Vector3 delta = *moveDelta;
        moveDelta.reset();
        TryMoveToLocation(GetTransform().Position() + delta);
    }
}

void PlayerCharacter::WalkStep() {
    engine::NavAgent* agent = navAgent.Get();
    if (!agent || !agent->IsRunning() || agent->IsStopped() || agent->PathPending()) return;

    const engine::Vector2 current = GetTransform().Position().XY();
    const engine::Vector2 next = agent->NextPosition();
    const float maxStep = agent->speed * GetEngine().Clock().DeltaTime();
    const engine::Vector2 stepped = MoveTowards(current, next, maxStep);

    const float dx = next.x - current.x;
    if (std::fabs(dx) > FacingDeadZone) faceRight = dx > 0;

    const engine::Vector2 destination = agent->Destination();
    if ((destination - stepped).Length() <= agent->stoppingDistance + kArrivalSlack) {
        SetPositionXY(destination);
        // The agent stopped short of the point by its stopping distance; the
        // next walk must start where the character now is, or its first step
        // pulls the character back and turns it.
        agent->Warp(destination);
        StopMoving();
        // A copy: the action may start the next walk and replace onMoved.
        if (std::function<void()> arrived = onMoved) arrived();
        return;
    }
    if (!isMoving) IsMoving(true);
    SetPositionXY(stepped);
}

void PlayerCharacter::TryMoveToLocation(engine::Vector3 targetPoint, std::function<void()> onMoveFinished) {
    if (!mController) return;
    onMoved = std::move(onMoveFinished);
    engine::NavAgent* agent = navAgent.Get();
    if (agent) {
        agent->ResetPath();
        agent->SetStopped(false);
    }
    if (!agent || !agent->SetDestination(targetPoint.XY())) {
        // No mesh point within reach of the target (or no mesh at all): the
        // walk ends at once where the character stands, as an arrival there,
        // so that whoever waits on it decides by its own range test.
        StopMoving();
        if (std::function<void()> arrived = onMoved) arrived();
        return;
    }
    updateTransform = true;
}

void PlayerCharacter::StopMoving() {
    if (engine::NavAgent* agent = navAgent.Get()) agent->SetStopped(true);
    IsMoving(false);
    updateTransform = false;
}

void PlayerCharacter::AddMoveDelta(engine::Vector3 delta) { moveDelta = moveDelta ? *moveDelta + delta : delta; }

void PlayerCharacter::SetPositionXY(engine::Vector3 position) {
    engine::Transform& transform = GetTransform();
    transform.SetPosition({position.x, position.y, transform.Position().z});
}

void PlayerCharacter::IsMoving(bool value) {
    if (value == isMoving) return;
    onIsMovingChanged.Invoke(value);
    isMoving = value;
}

float PlayerCharacter::MoveSpeed() const {
    const engine::NavAgent* agent = navAgent.Get();
    return agent ? agent->speed : 0;
}

void PlayerCharacter::SetUncontrollableFor(float second) {
    if (!mController) return;
    mController = false;
    controllableTimer.Dispose();
    controllableTimer = engine::Timers::After(
        second,
        [self = SelfRef<PlayerCharacter>()] {
            if (PlayerCharacter* player = self.Get()) player->mController = true;
        },
        Object().SelfRef());
}

void PlayerCharacter::HaltForAction() {
    if (engine::NavAgent* agent = navAgent.Get()) agent->SetStopped(true);
    IsMoving(false);
}

void PlayerCharacter::Interact(bool upDirection) {
    if (onHandObject) return;
    HaltForAction();
    onInteract.Invoke(upDirection);
    SetUncontrollableFor(InteractLockTime);
}

void PlayerCharacter::Refuse() {
    if (onHandObject) return;
    HaltForAction();
    onRefuse.Invoke();
    SetUncontrollableFor(RefuseLockTime);
}

void PlayerCharacter::PickObjectOnHand(IHeldObject& obj) {
    engine::Timers::After(
        PickAttachDelay,
        [self = SelfRef<PlayerCharacter>(), picked = obj.HeldComponent().TypedRef(obj)] {
            PlayerCharacter* player = self.Get();
            IHeldObject* held = picked.Get();
            if (!player || !held) return;
            player->OnHandObject(picked);
            // Without a hand point the object is carried by the character itself.
            engine::Transform* hand = player->handTransformRef.Get();
            engine::SceneObject& object = held->HeldComponent().Object();
            object.SetParent(hand ? &hand->Object() : &player->Object(), true);
            engine::Tweens::MoveLocal(object.GetTransform(), {0, 0, 0}, PickSlideTime);
            object.SetActive(true);
        },
        Object().SelfRef());
    SetUncontrollableFor(PickLockTime);
}

void PlayerCharacter::DropOnHandObject() {
    IHeldObject* held = onHandObject.Get();
    if (!held) return;
    // The held object's own rest point comes to lie on the character's
    // position, a little lower.
    const engine::Vector3 heldPosition = held->HeldComponent().GetTransform().Position();
    const engine::Transform* marker = held->RestPoint();
    const engine::Vector3 markerPosition = marker ? marker->Position() : heldPosition;
    const engine::Vector3 rest =
        GetTransform().Position() - markerPosition + heldPosition - engine::Vector3{0, kDropSink, 0};
    held->Drop(rest.XY());
    OnHandObject({});
    onPut.Invoke();
    SetUncontrollableFor(PutLockTime);
}

void PlayerCharacter::DestroyOnHandObject() {
    IHeldObject* held = onHandObject.Get();
    if (!held) return;
    const engine::Vector3 throwTo =
        GetTransform().Position() + engine::Vector3{faceRight ? kThrowDistance : -kThrowDistance, 0, 0};
    held->Destroy(throwTo.XY());
    OnHandObject({});
    onDestroy.Invoke();
    SetUncontrollableFor(DestroyLockTime);
}

void PlayerCharacter::OnHandObject(engine::Ref<IHeldObject> value) {
    if (!(value == onHandObject)) onHandHoldChanged.Invoke(value.Get() != nullptr);
    onHandObject = value;
}

void PlayerCharacter::InitializeForStage(int stage) {
    if (stage >= 0 && static_cast<std::size_t>(stage) < onStageInitialization.size()) {
        // A copy: a stage event may change this list.
        engine::DesignerEvent<> stageEvent = onStageInitialization[static_cast<std::size_t>(stage)];
        stageEvent.Invoke();
    }
    const GameController* controller = GameController::Instance.Get();
    engine::NavAgent* agent = navAgent.Get();
    if (controller && agent && controller->HasAdsUpgrade()) agent->speed *= controller->adsMoveSpeedUpgradeFactor;
}

TQ_REGISTER_COMPONENT(PlayerCharacter, engine::Component) {
    type.Field("handTransformRef", &PlayerCharacter::handTransformRef);
    type.Field("onStageInitialization", &PlayerCharacter::onStageInitialization);
    type.Operation("StopMoving", &PlayerCharacter::StopMoving);
    type.Operation("SetUncontrollableFor", &PlayerCharacter::SetUncontrollableFor);
    type.Operation("Interact", &PlayerCharacter::Interact);
    type.Operation("Refuse", &PlayerCharacter::Refuse);
    type.Operation("DropOnHandObject", &PlayerCharacter::DropOnHandObject);
    type.Operation("DestroyOnHandObject", &PlayerCharacter::DestroyOnHandObject);
    type.Operation("InitializeForStage", &PlayerCharacter::InitializeForStage);
    using Self = PlayerCharacter;
    type.Operation("Controllable", static_cast<void (Self::*)(bool)>(&Self::Controllable));
    type.Operation("FaceRight", static_cast<void (Self::*)(bool)>(&Self::FaceRight));
    type.Operation("IsMoving", static_cast<void (Self::*)(bool)>(&Self::IsMoving));
    type.Operation("AddMoveDelta", &Self::AddMoveDelta);
    type.Operation("SetPositionXY", &Self::SetPositionXY);
    type.Operation("PickObjectOnHand", +[](Self& self, engine::Ref<IHeldObject> obj) {
        if (IHeldObject* picked = obj.Get()) self.PickObjectOnHand(*picked);
    });
    type.Property("IsMoving", static_cast<bool (Self::*)() const>(&Self::IsMoving));
    type.Property("FaceRight", static_cast<bool (Self::*)() const>(&Self::FaceRight));
    type.Property("Controllable", static_cast<bool (Self::*)() const>(&Self::Controllable));
    type.Property("MoveSpeed", &PlayerCharacter::MoveSpeed);
}
