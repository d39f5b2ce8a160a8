#pragma once
// One command of a sequence step: a stored call (target object, optional
// component type, operation name, up to four constant arguments) of an
// operation that returns a CommandResult.
//   "command": {"target": "Cutscene", "operation": "MoveTo", "arguments": ["Bird", "Perch", 1.5, true]}
// The target may be left out (or null): the step then only fires its event.
// Operation and arguments are checked against the target when the scene loads.
#include "commands/CommandResult.h"
#include "engine/object/StoredCall.h"

struct PlayerCommand {
    engine::StoredCall call;

    // False also when the target has been destroyed.
    bool HasTarget() const { return call.target.Get() != nullptr; }
    // The operation's result; none when it gave no CommandResult (an
    // operation of another kind, or a call that failed, which is logged).
    CommandResultPtr Invoke() const;
};

template <>
struct engine::FieldCodec<PlayerCommand> {
    static Result<void> Read(const Json& value, PlayerCommand& out, LoadContext& context);
    static Json Write(const PlayerCommand& value);
};
