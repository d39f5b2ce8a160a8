#include "commands/PlayerCommandEntry.h"

CommandResultPtr PlayerCommandEntry::Invoke() {
    // Noted before the event: the event may destroy the target, and the step
    // then still calls nothing.
    bool hasTarget = command.HasTarget();
    commandEvent.Invoke();
    if (!hasTarget) return CommandResult::CreateDone();
    return command.Invoke();
}

TQ_REGISTER_STRUCT(PlayerCommandEntry) {
    type.Field("command", &PlayerCommandEntry::command);
    type.Field("commandEvent", &PlayerCommandEntry::commandEvent);
}
