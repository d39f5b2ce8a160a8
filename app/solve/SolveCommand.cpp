/*
 * Turns the command's arguments into solver settings, solves the chosen levels one after another
 * and prints what was found. RunSolve reads the project's scene list, narrows it to the named
 * scenes and has FindLevels load each one to learn which are levels and how many start points they
 * have. SolveLevel then runs once per start point, and its report goes to PrintReport and, for
 * start point 0, to WriteWalkthrough. What the report for start point 0 says about the exit
 * decides how the next level begins, so the order of the list matters.
 */
#include "app/solve/SolveCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/GameSession.h"
#include "app/solve/LevelSolver.h"
#include "engine/base/Log.h"
#include "game/LevelContainer.h"

using namespace engine;

namespace {

// The separator goes in front of a part once there is text before it: "key" and "rope" with ", "
// give "key, rope", and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
    return out;
}

// The levels among `scenes` with their start point counts: the scenes that
// have a LevelContainer once loaded.
std::vector<std::pair<std::string, int>> FindLevels(const SolveSetup& setup, const std::vector<std::string>& scenes) {
    std::vector<std::pair<std::string, int>> levels;
    for (const std::string& scene : scenes) {
        // The start points can be counted only in a loaded scene, so each scene gets a short
        // session of its own, freed at the end of the loop's turn. The textures it decodes stay in
        // `setup` for the later sessions.
        auto session = SolveSession::Start(setup, LevelStart::Fresh(scene));
        if (!session) {
            std::printf("%s: cannot be loaded: %s\n", scene.c_str(), session.Message().c_str());
            levels.emplace_back(scene, 1);  // reported as unplayable by the solve
            continue;
        }
        // A level that lists no start points still counts as having one, so it is solved from
        // start point 0. A scene without a LevelContainer is left out.
        if (const LevelContainer* level = (*session)->GetEngine().FindInScenes<LevelContainer>())
            levels.emplace_back(scene, std::max<int>(1, static_cast<int>(level->startPositoins.size())));
    }
    return levels;
}

bool WriteWalkthrough(const std::filesystem::path& file, const LevelReport& report) {
    std::error_code error;
    // An error here needs no check of its own: without the folder the file cannot be opened, and
    // the stream's state then makes the result false.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file);
    out << "{\"events\": [\n";
    // JSON allows no comma after the last element: of two events, the first ends with a comma and
    // the second with the line break alone.
    for (std::size_t i = 0; i < report.walkthroughEvents.size(); ++i)
        out << "  " << report.walkthroughEvents[i].dump() << (i + 1 < report.walkthroughEvents.size() ? ",\n" : "\n");
    out << "]}\n";
    return static_cast<bool>(out);
}

void PrintReport(const LevelReport& report, const std::string& walkthroughFile) {
    const std::string where = report.start.scene + " (start point " + std::to_string(report.start.startPoint) + ")";
    if (!report.start.items.empty() || !report.start.events.empty())
        std::printf("%s: carries in items [%s], story events [%s]\n", where.c_str(),
                    Joined(report.start.items, ", ").c_str(), Joined(report.start.events, ", ").c_str());
    if (!report.error.empty()) {
        std::printf("%s: error: %s\n", where.c_str(), report.error.c_str());
        return;
    }
    if (report.solved) {
        std::printf("%s: solvable in %zu actions, leaving for %s\n", where.c_str(), report.walkthrough.size(),
                    report.exitScene.c_str());
        for (std::size_t i = 0; i < report.walkthrough.size(); ++i)
            std::printf("  %zu. %s\n", i + 1, report.walkthrough[i].c_str());
        if (!walkthroughFile.empty())
            std::printf("  walkthrough: %s (tapquest play --headless --scene %s --input %s --frames %lld, with an "
                        "empty --save-dir%s)\n",
                        walkthroughFile.c_str(), report.start.scene.c_str(), walkthroughFile.c_str(),
                        report.walkthroughFrames,
                        report.start.items.empty() ? "" : "; it needs the items carried in, which --scene does not give");
    } else if (report.budgetSpent.empty()) {
        // An empty budgetSpent means the search ran to its end, so a missing exit is a finding
        // about the level. With a spent budget the branch below claims less.
        std::printf("%s: error: unsolvable: no exit can be reached in any of %zu states\n", where.c_str(),
                    report.explored);
    } else {
        // States that were reached but not explored count here too: 400 explored and 50 waiting
        // are printed as 450.
        std::printf("%s: error: no exit found in %zu states before the budget ran out\n", where.c_str(),
                    report.explored + report.unexplored);
    }
    for (const DeadEnd& dead : report.deadEnds) {
        if (dead.allowedReason.empty())
            std::printf("%s: error: dead end after: %s\n", where.c_str(), Joined(dead.actions, "; ").c_str());
        else
            std::printf("%s: allowed dead end (%s) after: %s\n", where.c_str(), dead.allowedReason.c_str(),
                        Joined(dead.actions, "; ").c_str());
        std::printf("  differs from the finishable state before the last action in:\n");
        for (const std::string& line : dead.differences) std::printf("    %s\n", line.c_str());
        if (dead.statesBehind > 0) std::printf("  and %zu more dead states follow from it\n", dead.statesBehind);
    }
    if (report.budgetSpent.empty())
        std::printf("%s: all %zu reachable states explored in %.1f s (%lld actions tried)\n", where.c_str(),
                    report.explored, report.seconds, report.trials);
    else
        std::printf("%s: the %s budget ran out after %.1f s: %zu states explored, %zu reached but left unexplored; "
                    "what lies behind them is not proven\n",
                    where.c_str(), report.budgetSpent.c_str(), report.seconds, report.explored, report.unexplored);
}

}  // namespace

int RunSolve(const SolveArguments& arguments, const std::string& dataFolder, const std::filesystem::path& executable) {
    // The engine's log would bury the report; the solver keeps only errors.
    int sink = Log::AddSink([](LogLevel, const std::string&) {});
    // Takes the sink out again on every way out of RunSolve, the early returns included.
    struct SinkGuard {
        int id;
        ~SinkGuard() { Log::RemoveSink(id); }
    } guard{sink};

    SolveSettings settings;
    settings.setup.play.headless = true;
    settings.setup.play.dataFolder = dataFolder;
    settings.setup.executable = executable;
    // The process id keeps two solves running at once apart. They must not share a folder, since
    // each session empties it at its start and FolderGuard deletes it at the end.
    settings.setup.saveFolder =
        std::filesystem::temp_directory_path() / ("tapquest-solve-" + std::to_string(::getpid()));
    settings.setup.grid = static_cast<float>(arguments.grid);
    settings.budget.seconds = arguments.maxSeconds;
    settings.budget.states = static_cast<std::size_t>(arguments.maxStates);
    settings.budget.depth = static_cast<int>(arguments.maxDepth);
    settings.trace = arguments.trace;
    // At most 64 copies, whatever was asked for: 100 jobs become 64, and 8 stay 8. The limit is
    // applied before the number is narrowed to unsigned.
    settings.copies = static_cast<unsigned>(std::min<long long>(arguments.jobs, 64));
    struct FolderGuard {
        std::filesystem::path folder;
        ~FolderGuard() {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    } folderGuard{settings.setup.saveFolder};

    auto prepared = PrepareGame(settings.setup.play, executable);
    if (!prepared) {
        std::fprintf(stderr, "tapquest: %s\n", prepared.Message().c_str());
        return 1;
    }
    // This engine is started for its scene list alone. The list is copied, because the reset on
    // the next line destroys the engine that owns it.
    const std::vector<std::string> project = (*prepared)->GetProject().scenes;
    prepared->reset();
    std::vector<std::string> scenes;
    // Walking the project's list, not the arguments, keeps the project's order and drops repeats:
    // with scenes A, B, C in the project, asking for C, A, A solves A and then C.
    for (const std::string& scene : project)
        if (arguments.scenes.empty() || std::count(arguments.scenes.begin(), arguments.scenes.end(), scene))
            scenes.push_back(scene);
    // A wrong name ends the command before any level is loaded or solved.
    for (const std::string& scene : arguments.scenes)
        if (!std::count(project.begin(), project.end(), scene)) {
            std::fprintf(stderr, "tapquest: '%s' is not a scene of the project\n", scene.c_str());
            return 2;
        }

    bool failed = false;
    std::string previousExit;
    std::vector<std::string> carriedItems, carriedEvents;
    for (const auto& [scene, startPoints] : FindLevels(settings.setup, scenes)) {
        // Only the level solved just before counts. In the order A, B, C, if A leaves for C and B
        // leaves for some other scene, C starts fresh, because B's exit has replaced A's by then.
        const bool chained = previousExit == scene;
        LevelReport first;
        for (int point = 0; point < startPoints; ++point) {
            LevelStart start = LevelStart::Fresh(scene);
            start.startPoint = point;
            if (chained) {
                start.items = carriedItems;
                start.events = carriedEvents;
            }
            LevelReport report = SolveLevel(settings, start);
            std::string file;
            // For other start points, or without a solution, `file` stays empty, which makes
            // PrintReport leave out the walkthrough line.
            if (point == 0 && report.solved) {
                file = (std::filesystem::path(arguments.outFolder) / (scene + ".json")).string();
                if (!WriteWalkthrough(file, report)) {
                    std::printf("%s: error: cannot write the walkthrough\n", file.c_str());
                    failed = true;
                }
            }
            PrintReport(report, file);
            failed = failed || report.Failed();
            // The move comes last, as it empties `report`, which the lines above still read.
            if (point == 0) first = std::move(report);
        }
        // FindLevels gives at least one start point, so `first` has been filled in. An unsolved
        // level leaves no exit, and the next level then starts fresh.
        previousExit = first.solved ? first.exitScene : std::string();
        carriedItems = first.itemsAtExit;
        carriedEvents = first.eventsAtExit;
    }
    std::fflush(stdout);
    return failed ? 1 : 0;
}
