#pragma once
#include <filesystem>

#include "app/CommandLine.h"

// Plays in a window, or renders off-screen to a PNG with --screenshot.
// Returns the process exit status.
int RunWindowed(const PlayOptions& options, const std::filesystem::path& executable);
