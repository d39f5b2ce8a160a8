#pragma once
// Commands for the player character (PlayerCharacter::Instance): walk, warp,
// stop, control, animation, appearance stage, the held object, facing and
// scale. A command with no player in the scene logs a configuration error
// and is done at once.
#include <string>

#include "commands/CommandBehaviourBase.h"
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"

class PlayerCharacter;
class PlayerAnimationController;

class PlayerCommands : public CommandBehaviourBase {
    TQ_REFLECT(PlayerCommands)
public:
    // Only the navigation agent moves; the character follows on its next walk.
    CommandResultPtr CommandPlayerWarpTo(engine::Ref<engine::Transform> deistination);
    CommandResultPtr CommandPlayerStop();
    // Walks there with control taken away meanwhile. With `block` the step
    // waits for the arrival and control comes back as it was; without it
    // control stays off after the arrival. A walk replaced by another request
    // never arrives: a blocking step then waits until its sequence stops.
    CommandResultPtr CommandPlayerGoTo(engine::Ref<engine::Transform> positoin, bool block);
    // With `block` the step waits until the player is controllable again.
    CommandResultPtr CommandPlayerUncontrollableFor(float second, bool block);
    CommandResultPtr CommandPlayerControllable(bool controllable);
    CommandResultPtr CommandPlayerAnimatorSetTrigger(std::string triggerName);
    CommandResultPtr CommandPlayerAnimatorSetBool(std::string boolName, bool on);
    CommandResultPtr CommandPlayerTransformToStage(int stageIndex);
    CommandResultPtr CommandPlayerDestroyOnHandObject();
    // The held object's own interaction, with nothing offered.
    CommandResultPtr CommandPlayerInteractOnHand();
    CommandResultPtr PlayerSetDirection(bool faceRight);
    // Waits for the scale tween of the player's graphic.
    CommandResultPtr PlayerLerpGraphicScale(float scale, float time);
    // Tweens the player's object there (linear), bypassing navigation.
    CommandResultPtr CommandPlayerMoveTo(engine::Ref<engine::Transform> destination, float time, bool block);
    CommandResultPtr CommandPlayerPhaseAnimation(int phase, bool animated);

private:
    PlayerCharacter* Player() const;
    PlayerAnimationController* Animation(PlayerCharacter& player) const;
};
