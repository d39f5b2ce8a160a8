/*
 * Turns the command line into one of the program's commands and passes that command's result on as
 * the exit status. A line that cannot be parsed prints the error and usage to stderr and gives 2,
 * while asked-for help goes to stdout and gives 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/LevelCheck.h"
#include "app/SaveCommand.h"
#include "app/solve/SolveCommand.h"
#include "app/WindowPlay.h"
#include "engine/base/Paths.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(arguments);
    if (!parsed.commandLine) {
        std::fprintf(stderr, "tapquest: %s\n%s", parsed.error.c_str(), Usage());
        return 2;
    }
    const CommandLine& line = *parsed.commandLine;
    if (line.command == "help") {
        std::printf("%s", Usage());
        return 0;
    }
    if (line.command == "save")
        return RunSaveCommand(line.saveArguments, engine::Paths::PersistentFolder(line.play.saveFolder));
    if (line.command == "check") return RunCheck({line.play.dataFolder, line.checkScenes}, argv[0]);
    if (line.command == "solve") return RunSolve(line.solve, line.play.dataFolder, argv[0]);
    if (line.command == "play" && line.play.headless) return RunHeadless(line.play, argv[0]);
    // Reached by play without headless, and by any other command the parser lets through.
    return RunWindowed(line.play, argv[0]);
}
