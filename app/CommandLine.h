#pragma once
// Parsing of tapquest's command line. Bad arguments give a message and the
// caller prints the usage and exits with status 2.
#include "engine/object/EngineContext.h"
#include <optional>
#include <string>
#include <vector>

struct PlayOptions {
    bool headless = false;
    std::string scene;       // empty: the project's first scene
    std::string inputFile;   // headless input script
    long long frames = -1;   // -1: until the window closes (headless: 600)
    std::string dumpStateFile;
    std::vector<long long> dumpAtFrames;  // also dump at these frames, into FILE.<frame>.json
    std::string recordFile;  // window: write the session's pointer events as an input script
    std::string clock;       // UTC start time of the device clock, e.g. 2026-01-01T00:00:00Z
    std::string screenshotFile;
    std::string language;
    std::string dataFolder;
    std::string saveFolder;
    // The built-in advertisement: how a showing ends without a viewer
    // ("finished", "skipped", "failed") and seconds until one is ready.
    std::string adsOutcome = "finished";
    double adsReadyDelay = 2;
    engine::TraceSettings trace;  // --trace commands,bus,sounds,events
    bool frameStats = false;     // --frame-stats: time each frame on the real clock and report after the run
    // --watch: reload the running level when a content file changes, the player
    // where it stands; --watch=start: at the level's start point instead.
    bool watch = false;
    bool watchFromStart = false;
};

// `tapquest solve`: the budget of each start of a level and where the walkthroughs go.
struct SolveArguments {
    std::vector<std::string> scenes;  // empty: every level of the project
    double maxSeconds = 30;
    long long maxStates = 2000;
    long long maxDepth = 20;
    double grid = 0.5;
    std::string outFolder = "walkthroughs";
    bool trace = false;  // print every action tried
    long long jobs = 4;  // actions tried at once
};

struct CommandLine {
    std::string command;  // "play", "save", "check", "solve", "help"
    PlayOptions play;
    std::vector<std::string> checkScenes;  // after "check"; empty: every scene
    std::vector<std::string> saveArguments;  // after "save"
    SolveArguments solve;
};

struct ParseResult {
    std::optional<CommandLine> commandLine;
    std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
const char* Usage();
