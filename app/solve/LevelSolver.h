#pragma once
// Breadth-first exploration of one level over the player's actions
// (PlayerActions.h). Each state is reached again by replaying the recorded
// input of the way to it into a fresh session (SolveSession.h), once; its
// actions are then tried in copies of the process made there
// (ActionTrial.h). Two states with the same puzzle (PuzzleState.h) are one.
// Breadth first, the
// first exit found ends the shortest walkthrough; the exploration goes on
// to the end of the budget to find the dead ends: explored states from
// which no exit can be reached, and from which no unexplored state can be
// reached either (an unexplored state might still lead out, so nothing
// behind the budget's edge is ever called a dead end).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/solve/SolveSession.h"

struct SolveBudget {
    double seconds = 30;      // per start of a level
    std::size_t states = 2000;
    int depth = 20;           // actions from the start
};

struct SolveSettings {
    SolveSetup setup;
    SolveBudget budget;
    // Prints every action tried and what it changed (--trace).
    bool trace = false;
    // Actions tried at once, each in a copy of the process (--jobs).
    unsigned copies = 4;
};

struct DeadEnd {
    std::vector<std::string> actions;      // from the start
    std::vector<std::string> differences;  // from the finishable state one action before
    std::string allowedReason;             // the last action's object says the design means it
    std::size_t statesBehind = 0;          // further dead states reached from it
};

struct LevelReport {
    LevelStart start;
    std::string error;  // the level could not be played at all
    bool solved = false;
    std::vector<std::string> walkthrough;  // action labels
    nlohmann::json walkthroughEvents = nlohmann::json::array();
    long long walkthroughFrames = 0;
    std::string exitScene;
    // What the walkthrough leaves the player with at the exit.
    std::vector<std::string> itemsAtExit, eventsAtExit;
    std::vector<DeadEnd> deadEnds;
    std::size_t explored = 0;    // states whose every action was tried
    std::size_t unexplored = 0;  // states reached but not explored
    std::string budgetSpent;     // which budget ran out; empty: none did
    double seconds = 0;
    long long replays = 0;  // sessions started and played to a state
    long long trials = 0;   // actions tried

    bool Failed() const;  // unsolvable, unplayable, or a dead end not allowed
};

LevelReport SolveLevel(const SolveSettings& settings, const LevelStart& start);
