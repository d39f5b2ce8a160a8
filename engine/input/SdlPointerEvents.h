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
// SDL's mouse events have them, so a drag covers the same distance whichever
// way it is made. SDL gives a finger as a fraction of an area of the window:
// of the whole window, or, once the window has an SDL renderer, of that
// renderer's viewport (the view between the letterbox bars), where SDL also
// holds a finger beyond the viewport on its edge. The caller names that area.
#include <SDL_events.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/render/Rect.h"

namespace engine {

class SdlPointerEvents {
public:
    enum class Kind { Press, Move, Release };
    struct Action {
        Kind kind;
        float x = 0;
        float y = 0;
        bool byFinger = false;
        // A finger on the edge of the finger area: SDL puts one there that
        // lies beyond it, on a letterbox bar, so it is not in the view.
        bool outside = false;
    };

    // The pointer action `event` makes, if any, with fingers measured in
    // `fingerArea` (window points, origin top-left). Events of other types
    // give none.
    std::optional<Action> Translate(const SDL_Event& event, const Rect& fingerArea);

    // Whether a finger is on the screen.
    bool FingerDown() const { return !fingers.empty(); }

private:
    using Finger = std::pair<SDL_TouchID, SDL_FingerID>;

    std::vector<Finger> fingers;
    std::optional<Finger> owner;
    Action last{Kind::Release};
};

}  // namespace engine
