#pragma once
// A step that starts another piece of scripted work and waits for its end:
// a sequence step can run a whole other sequence through it.
#include "commands/CommandResult.h"

class ICommandAction {
public:
    virtual ~ICommandAction() = default;

    // Starts the work; the result is done once it has ended.
    virtual CommandResultPtr ExecuteAction() = 0;
};
