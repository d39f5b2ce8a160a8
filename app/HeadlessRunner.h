#pragma once
#include <filesystem>

#include "app/CommandLine.h"

// Runs the game without a window: fixed frame time, the input script fed by
// frame, the log printed with frame numbers, the state dumped at the end.
// A quit the game asks for ends the run after that frame ("The game quit").
// Returns the process exit status.
int RunHeadless(const PlayOptions& options, const std::filesystem::path& executable);
