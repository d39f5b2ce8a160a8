#pragma once
// Sets animator parameters of any object from a sequence.
#include <string>

#include "commands/CommandBehaviourBase.h"
#include "engine/base/Ref.h"
#include "engine/object/Transform.h"

class CommandAnimator : public CommandBehaviourBase {
    TQ_REFLECT(CommandAnimator)
public:
    // Nothing when `target` has no animator.
    CommandResultPtr SetBool(engine::Ref<engine::Transform> target, std::string name, bool value);
};
