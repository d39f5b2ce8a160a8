#pragma once
// SDL's mouse and finger events as the game's one pointer. Touch screens
// report fingers (SDL_FINGER*), and SDL also makes mouse events of them
// (marked SDL_TOUCH_MOUSEID); a pointer that took both would see every touch
// twice, so only the finger events count for a touch.
//
// One finger at a time: the first finger down owns the pointer, and its
// release ends the gesture. A second finger changes nothing: its press,
// moves and release are ignored, and no finger takes the pointer again
// until every finger is up, so a palm or a second tap can neither break nor
// take over a drag. The mouse is ignored while a finger is down. When the
// window loses the focus with fingers down (their releases may never
// come), the gesture ends there.
//
// Positions are window coordinates in points (origin top-left, y down), as
// SDL's mouse events have them; finger events come normalised to the window
// and are scaled by its size, so a drag covers the same distance whichever
// way it is made.
#include <SDL_events.h>

#include <optional>
#include <utility>
#include <vector>

namespace engine {

class SdlPointerEvents {
public:
    enum class Kind { Press, Move, Release };
    struct Action {
        Kind kind;
        float x = 0;
        float y = 0;
        bool byFinger = false;
    };

    // The pointer action `event` makes, if any, for a window of
    // `windowWidth` by `windowHeight` points. Events of other types give none.
    std::optional<Action> Translate(const SDL_Event& event, int windowWidth, int windowHeight);

    // Whether a finger is on the screen.
    bool FingerDown() const { return !fingers.empty(); }

private:
    using Finger = std::pair<SDL_TouchID, SDL_FingerID>;

    std::vector<Finger> fingers;
    std::optional<Finger> owner;
    Action last{Kind::Release};
};

}  // namespace engine
