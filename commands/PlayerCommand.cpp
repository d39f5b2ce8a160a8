/*
 * Runs a step's stored call and converts a command to and from scene JSON, leaving all but the
 * empty cases to the StoredCall codec.
 */
#include "commands/PlayerCommand.h"

CommandResultPtr PlayerCommand::Invoke() const {
    engine::Value value = call.Invoke();
    return engine::FromValue<CommandResultPtr>(value);
}

engine::Result<void> engine::FieldCodec<PlayerCommand>::Read(const Json& value, PlayerCommand& out,
                                                             LoadContext& context) {
    // Reset first, so that null or a missing target gives an empty command.
    out = {};
    if (value.is_null()) return {};
    if (value.is_object() && (!value.contains("target") || value["target"].is_null())) {
        // A step without a command: nothing to resolve, but still no stray keys.
        for (auto it = value.begin(); it != value.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "arguments")
                return MakeError("unknown key '" + it.key() + "'");
        // The other known keys are accepted but not kept.
        return {};
    }
    return FieldCodec<StoredCall>::Read(value, out.call, context);
}

engine::Json engine::FieldCodec<PlayerCommand>::Write(const PlayerCommand& value) {
    // A command that has lost its target but still names an operation is written in full.
    if (!value.call.target.Get() && value.call.operation.empty()) return nullptr;
    return FieldCodec<StoredCall>::Write(value.call);
}
