/*
 * Passes a bool parameter to the target's Animator and returns a done result, so a sequence does
 * not wait for the animation. A missing target is reported; a target without an Animator is passed
 * over silently.
 */
#include "commands/CommandAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/object/SceneObject.h"

CommandResultPtr CommandAnimator::SetBool(engine::Ref<engine::Transform> target, std::string name, bool value) {
    engine::Transform* object = target.Get();
    if (!object) return ConfigurationError("no target animator object");
    if (auto* animator = object->Object().FindComponent<engine::Animator>()) animator->SetBool(name, value);
    return CommandResult::CreateDone();
}

TQ_REGISTER_COMPONENT(CommandAnimator, CommandBehaviourBase) {
    type.Operation("SetBool", &CommandAnimator::SetBool);
}
