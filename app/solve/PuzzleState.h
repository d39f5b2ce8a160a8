#pragma once
// What a level's puzzle is made of at one moment, as text lines that two
// states share exactly when a player could not tell them apart by what the
// puzzle can still do: the story events, the inventory, the held object,
// and of every object that is part of the puzzle (interactive objects,
// triggers, switches, counters, conductors, fields, belts and machines,
// spawners, movable bodies) whether it exists and is active, which of those
// components are enabled, their states, and the positions of movable
// bodies rounded to a grid. Where the player stands, the camera, pictures,
// sounds and the HUD are left out: walking is free, and the rest only shows
// the puzzle; so is what the player carries in his hand, but for which
// object it is. The lines are sorted, so the order objects were made in does
// not matter either, and alike lines count once: two gears on a tray read
// as gears on the tray.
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
