#pragma once
// One step of a CommandSequence: its designer event, fired when the step
// starts, and its command.
#include "commands/PlayerCommand.h"
#include "engine/object/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"

struct PlayerCommandEntry {
    TQ_STRUCT(PlayerCommandEntry)

    // Fires commandEvent, then calls the command; a step whose target is
    // empty or destroyed gives a done result.
    CommandResultPtr Invoke();

    PlayerCommand command;
    engine::DesignerEvent<> commandEvent;
};
