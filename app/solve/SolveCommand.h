#pragma once
// `tapquest solve`: every level of the project (or the named scenes), from
// each of its start points, explored by LevelSolver; prints a report per
// start, writes each level's shortest walkthrough from start point 0 as an
// input script, and returns 1 when a level cannot be finished or has a dead
// end the design does not allow (2 for a bad scene name).
//
// Levels are solved in the project's order; a level entered through the
// exit of the one solved before it starts with what that level's
// walkthrough left the player carrying (items and story events).
#include <filesystem>
#include <string>

#include "app/CommandLine.h"

int RunSolve(const SolveArguments& arguments, const std::string& dataFolder, const std::filesystem::path& executable);
