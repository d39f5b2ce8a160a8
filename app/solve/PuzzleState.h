#pragma once
// What a level's puzzle is made of at one moment, as text lines that two
// states share exactly when a player could not tell them apart by what the
// puzzle can still do: the story events, the inventory, the held object,
// which objects exist and are active, the states of interactive objects,
// switches, counters and conductors, and the positions of movable bodies
// rounded to a grid. Where the player stands, the camera, animations and
// sounds are left out: walking is free, so they never decide what is
// possible. The lines are sorted, so the order objects were made in does
// not matter either.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

struct PuzzleState {
    std::vector<std::string> lines;

    // All lines in one string: equal keys, equal states.
    std::string Key() const;
};

// `grid`: world units to which body positions are rounded (greater than 0).
PuzzleState ReadPuzzleState(engine::Engine& engine, float grid);

// The lines of `state` that `other` lacks ("+ line") and those of `other`
// that `state` lacks ("- line"), in line order.
std::vector<std::string> StateDifferences(const PuzzleState& state, const PuzzleState& other);
