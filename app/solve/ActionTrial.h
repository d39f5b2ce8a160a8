#pragma once
// One action tried from a state, and what it led to. A trial runs in a copy
// of the solver's process made at the state (fork): the copy plays the
// action, settles, sends the outcome back and ends, and the state stays as
// it was for the next action. That saves replaying the way to the state for
// every action. The copy holds the same engine, so it goes exactly as a
// replay would. Where no copy can be made, the caller replays instead.
//
// The copy must not use threads the original started: sessions build the
// navigation on the calling thread only (SolveSession.h).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct PlayerAction;
class SolveSession;

struct ActionOutcome {
    enum class Kind { Unplayable, Stayed, Left };
    Kind kind = Kind::Unplayable;
    std::string leftTo;               // Left: the scene the level changed to
    std::vector<std::string> lines;   // Stayed: the puzzle state (PuzzleState.h)
    nlohmann::json events = nlohmann::json::array();  // the input script up to here
    long long frame = 0;
    // Left: what the player carries out of the level.
    std::vector<std::string> items, storyEvents;
};

// Plays the action in `session` and lets the level settle.
ActionOutcome PlayOutcome(SolveSession& session, const PlayerAction& action, float grid);

// The same for each of `actions` in copies of the process, at most `copies`
// at a time; `session` is not changed. Outcomes in the order of `actions`;
// none for an action whose copy could not be made (the caller replays it).
// A copy that takes longer than `seconds` is stopped and its action counts
// as unplayable.
std::vector<std::optional<ActionOutcome>> PlayOutcomesInCopies(SolveSession& session,
                                                               const std::vector<PlayerAction>& actions, float grid,
                                                               unsigned copies, double seconds);
