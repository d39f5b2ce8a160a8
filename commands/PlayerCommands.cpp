/*
 * Carries out sequence steps on the one player in the scene. Each command looks the player up
 * afresh, checks the parts it needs, makes its change and returns a result that tells the sequence
 * whether to wait. Immediate changes return a done result, while walks, locks and tweens can
 * return one that is finished later by a callback or a polled condition. Those callbacks hold only
 * weak or checked references, because the sequence may drop the result, or the player may go away,
 * before they run.
 */
#include "commands/PlayerCommands.h"

#include "engine/animation/Animator.h"
#include "engine/object/SceneObject.h"
#include "engine/sched/Ease.h"
#include "engine/sched/Tweens.h"
#include "interaction/PickableOnHand.h"
#include "player/PlayerAnimationController.h"
#include "player/PlayerCharacter.h"

using engine::Ref;
using engine::Transform;

// Read anew for each command and not cached, so a player that was replaced or destroyed between
// two steps is noticed. Null means that there is none, and callers must check for it.
PlayerCharacter* PlayerCommands::Player() const { return PlayerCharacter::Instance.Get(); }

// The controller is looked for in the objects below the player, so it need not sit on the player's
// own object. Null when there is none.
PlayerAnimationController* PlayerCommands::Animation(PlayerCharacter& player) const {
    return player.Object().FindComponentInDescendants<PlayerAnimationController>(true);
}

CommandResultPtr PlayerCommands::CommandPlayerWarpTo(Ref<Transform> deistination) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    Transform* to = deistination.Get();
    if (!to) return ConfigurationError("no destination to warp to");
    engine::NavAgent* agent = player->NavmeshAgent().Get();
    if (!agent) return ConfigurationError("the player has no navigation agent");
    engine::Vector3 at = to->Position();
    // The agent works in the plane, so the destination's z is dropped: a target at (3, 2, 5) warps
    // the agent to (3, 2).
    agent->Warp({at.x, at.y});
    return CommandResult::CreateDone();
}

CommandResultPtr PlayerCommands::CommandPlayerStop() {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    player->StopMoving();
    return CommandResult::CreateDone();
}

// Starts a walk whose arrival callback finishes the result. The order matters: note the present
// control state, switch control on so that the request is taken, make the request, then switch
// control off for the walk.
CommandResultPtr PlayerCommands::CommandPlayerGoTo(Ref<Transform> positoin, bool block) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    Transform* to = positoin.Get();
    if (!to) return ConfigurationError("no position to walk to");
    // A non-blocking step gets a result that is already done, so the sequence moves on while the
    // player is still walking.
    CommandResultPtr result = block ? std::make_shared<CommandResult>() : CommandResult::CreateDone();
    result->IsDone = !block;
    // Must be read before control is forced on below, or the arrival would always hand control
    // back. If control was off before the step, it is off again after a blocking walk.
    const bool wasControllable = player->Controllable();
    // A walk request is only taken while the player is controllable.
    player->Controllable(true);
    // The callback may outlive the step. Holding the result weakly means that a stopped sequence
    // can release it, and a late arrival then finds nothing to mark.
    std::weak_ptr<CommandResult> weak = result;
    Ref<PlayerCharacter> walker = player->SelfRef<PlayerCharacter>();
    player->TryMoveToLocation(to->Position(), [weak, walker, wasControllable, block] {
        // Only a blocking walk restores control here; otherwise a later step has to do so, for
        // example with CommandPlayerControllable.
        if (block)
            if (PlayerCharacter* arrived = walker.Get()) arrived->Controllable(wasControllable);
        if (auto held = weak.lock()) held->IsDone = true;
    });
    // Comes after the request, since a player without control would not take it.
    player->Controllable(false);
    return result;
}

// Control is taken away in both cases; `block` only decides whether the step waits for its return.
CommandResultPtr PlayerCommands::CommandPlayerUncontrollableFor(float second, bool block) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    player->SetUncontrollableFor(second);
    if (!block) return CommandResult::CreateDone();
    Ref<PlayerCharacter> locked = player->SelfRef<PlayerCharacter>();
    return CommandResult::CreateWaitUntil([locked] {
        PlayerCharacter* character = locked.Get();
        // A destroyed player ends the wait as well; otherwise the sequence would be stuck on a
        // condition that could no longer come true. The condition looks at control itself and not
        // at the elapsed time, so anything else that gives control back ends the wait early.
        return !character || character->Controllable();
    });
}

// Sets control until something else changes it; nothing restores the earlier state when the
// sequence ends.
CommandResultPtr PlayerCommands::CommandPlayerControllable(bool controllable) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    player->Controllable(controllable);
    return CommandResult::CreateDone();
}

CommandResultPtr PlayerCommands::CommandPlayerAnimatorSetTrigger(std::string triggerName) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    PlayerAnimationController* animation = Animation(*player);
    // A missing animation controller and a controller without an animator both end up as null and
    // share the error below.
    engine::Animator* animator = animation ? animation->PlayerAnimator().Get() : nullptr;
    if (!animator) return ConfigurationError("the player has no animator");
    animator->SetTrigger(triggerName);
    return CommandResult::CreateDone();
}

// Unlike a trigger, the bool keeps its value after a transition has used it, so a later step must
// set it back.
CommandResultPtr PlayerCommands::CommandPlayerAnimatorSetBool(std::string boolName, bool on) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    PlayerAnimationController* animation = Animation(*player);
    engine::Animator* animator = animation ? animation->PlayerAnimator().Get() : nullptr;
    if (!animator) return ConfigurationError("the player has no animator");
    animator->SetBool(boolName, on);
    return CommandResult::CreateDone();
}

CommandResultPtr PlayerCommands::CommandPlayerTransformToStage(int stageIndex) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    player->InitializeForStage(stageIndex);
    return CommandResult::CreateDone();
}

CommandResultPtr PlayerCommands::CommandPlayerDestroyOnHandObject() {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    player->DestroyOnHandObject();
    return CommandResult::CreateDone();
}

CommandResultPtr PlayerCommands::CommandPlayerInteractOnHand() {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    // Null both for empty hands and for a held object that is not a PickableOnHand, so both are
    // reported in the same way.
    PickableOnHand* held = player->OnHandObject().Cast<PickableOnHand>().Get();
    if (!held) return ConfigurationError("the player holds nothing");
    held->Interact(nullptr, {});
    return CommandResult::CreateDone();
}

CommandResultPtr PlayerCommands::PlayerSetDirection(bool faceRight) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    player->FaceRight(faceRight);
    return CommandResult::CreateDone();
}

// There is no `block` choice here: the result starts as not done, and the end of the scale tween
// marks it done.
CommandResultPtr PlayerCommands::PlayerLerpGraphicScale(float scale, float time) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    PlayerAnimationController* animation = Animation(*player);
    if (!animation) return ConfigurationError("the player has no animation controller");
    auto result = std::make_shared<CommandResult>();
    result->IsDone = false;
    // Weak for the same reason as in CommandPlayerGoTo: the tween may finish after the sequence
    // has let go of the result.
    std::weak_ptr<CommandResult> weak = result;
    animation->LerpScale(scale, time, [weak] {
        if (auto held = weak.lock()) held->IsDone = true;
    });
    return result;
}

CommandResultPtr PlayerCommands::CommandPlayerMoveTo(Ref<Transform> destination, float time, bool block) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    Transform* to = destination.Get();
    if (!to) return ConfigurationError("no destination");
    // The destination's position is read once, when the step starts, so a target that moves during
    // the tween is not followed. Unlike CommandPlayerGoTo, this leaves the player's control as it
    // is.
    engine::Tween tween =
        engine::Tweens::Move(player->GetTransform(), to->Position(), time).SetEase(engine::Ease::Linear);
    return TweenResult(tween, time, block);
}

CommandResultPtr PlayerCommands::CommandPlayerPhaseAnimation(int phase, bool animated) {
    PlayerCharacter* player = Player();
    if (!player) return ConfigurationError("no player");
    PlayerAnimationController* animation = Animation(*player);
    if (!animation) return ConfigurationError("the player has no animation controller");
    animation->ChangeToPhase(phase, animated);
    return CommandResult::CreateDone();
}

// Scene steps find commands by these strings, so renaming one breaks the scenes that use it.
// PlayerSetDirection and PlayerLerpGraphicScale go without the prefix that the other names share.
TQ_REGISTER_COMPONENT(PlayerCommands, CommandBehaviourBase) {
    type.Operation("CommandPlayerWarpTo", &PlayerCommands::CommandPlayerWarpTo);
    type.Operation("CommandPlayerStop", &PlayerCommands::CommandPlayerStop);
    type.Operation("CommandPlayerGoTo", &PlayerCommands::CommandPlayerGoTo);
    type.Operation("CommandPlayerUncontrollableFor", &PlayerCommands::CommandPlayerUncontrollableFor);
    type.Operation("CommandPlayerControllable", &PlayerCommands::CommandPlayerControllable);
    type.Operation("CommandPlayerAnimatorSetTrigger", &PlayerCommands::CommandPlayerAnimatorSetTrigger);
    type.Operation("CommandPlayerAnimatorSetBool", &PlayerCommands::CommandPlayerAnimatorSetBool);
    type.Operation("CommandPlayerTransformToStage", &PlayerCommands::CommandPlayerTransformToStage);
    type.Operation("CommandPlayerDestroyOnHandObject", &PlayerCommands::CommandPlayerDestroyOnHandObject);
    type.Operation("CommandPlayerInteractOnHand", &PlayerCommands::CommandPlayerInteractOnHand);
    type.Operation("PlayerSetDirection", &PlayerCommands::PlayerSetDirection);
    type.Operation("PlayerLerpGraphicScale", &PlayerCommands::PlayerLerpGraphicScale);
    type.Operation("CommandPlayerMoveTo", &PlayerCommands::CommandPlayerMoveTo);
    type.Operation("CommandPlayerPhaseAnimation", &PlayerCommands::CommandPlayerPhaseAnimation);
}
