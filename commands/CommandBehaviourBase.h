#pragma once
// Base of the command components: each public command starts some work and
// returns a CommandResult that is done at once or when the work ends. Shared
// here: the handling of a step that is set up wrongly (a reference missing),
// which logs one error and lets the sequence go on.
#include <string>

#include "commands/CommandResult.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sched/Tween.h"

class CommandBehaviourBase : public engine::Component {
    TQ_REFLECT(CommandBehaviourBase)
protected:
    // Logs "<sequence>: step <n> (<method>): <what>" and gives a done result.
    CommandResultPtr ConfigurationError(const std::string& what) const;
    // A blocking tween command's result: done after `time`, with the tween
    // (when there is one) at its end value; its Stop kills the tween. Done at
    // once without `block`.
    static CommandResultPtr TweenResult(engine::Tween tween, float time, bool block);
};
