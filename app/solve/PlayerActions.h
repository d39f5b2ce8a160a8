#pragma once
// The actions a player has in a level at one moment, and how each is played
// as taps and drags at points on the screen, through the same pointer input
// a finger uses:
//   - a tap on each active interactive object that takes taps (with the held
//     object in the hand, that offers it to the object);
//   - each carried item dragged from the inventory bar onto each object that
//     takes items (the hat opens the bar first when it is closed);
//   - the held object put down or thrown away through its option dialog;
//   - each draggable body in the reach of the field in control dragged to the
//     centre of each trigger that takes its layer;
//   - waiting, so that timed things run.
// An object off the screen is walked towards first (taps on the ground), as
// a player would. The way back to an earlier scene and the HUD's menu
// button are not tried: they leave the puzzle rather than play it.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"

class SolveSession;

struct PlayerAction {
    enum class Kind { Tap, UseItem, PutDown, ThrowAway, Drag, Wait };
    Kind kind = Kind::Wait;
    engine::Ref<engine::SceneObject> target;       // tapped, item taker, held or dragged object
    engine::Ref<engine::SceneObject> destination;  // a drag's trigger
    std::string item;                               // UseItem: the item's name
    // How the walkthrough names it, e.g. "tap Level/Door".
    std::string label;
};

// In a fixed order, so a replayed session lists the same actions.
std::vector<PlayerAction> ListPlayerActions(SolveSession& session);

// Plays the action's pointer events into the session and runs until its
// taps and drags are done (not until the puzzle is still). False when the
// action could not be played: its object cannot be reached by a finger.
bool PlayAction(SolveSession& session, const PlayerAction& action);

// Whether `scene` comes after `level` in the project's order of `scenes`:
// the way on, not the way back. False for a scene not in the list.
bool SceneComesAfter(const std::vector<std::string>& scenes, const std::string& level, const std::string& scene);

// Frames a wait lets pass before the puzzle is looked at again.
inline constexpr long long kWaitFrames = 300;
