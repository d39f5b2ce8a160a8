/*
 * Reduces SDL's mouse, finger and focus events to one pointer, giving at most one action per
 * event. Three pieces of state carry a touch gesture across calls: the fingers now down, the owner
 * whose motion counts, and the last action sent for it. Events must be passed in the order they
 * came, as a press sets the owner that later motion and release are checked against.
 */
#include "engine/input/SdlPointerEvents.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>

namespace engine {

std::optional<SdlPointerEvents::Action> SdlPointerEvents::Translate(const SDL_Event& event, const Rect& fingerArea) {
    auto fromMouse = [&](Kind kind, int x, int y) -> std::optional<Action> {
        // The mouse stays silent while a finger is down, even one that does not own the pointer.
        if (!fingers.empty()) return std::nullopt;
        return Action{kind, static_cast<float>(x), static_cast<float>(y), false};
    };
    // SDL gives finger positions as fractions from 0 to 1: (0.25, 0.5) in an area of 800x600 at
    // the origin becomes (200, 300). A touch right on the border already counts as outside.
    auto fromFinger = [&](Kind kind, const SDL_TouchFingerEvent& finger) {
        const bool outside = finger.x <= 0 || finger.x >= 1 || finger.y <= 0 || finger.y >= 1;
        return Action{kind, fingerArea.x + finger.x * fingerArea.width, fingerArea.y + finger.y * fingerArea.height,
                      true, outside};
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            return fromMouse(event.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release, event.button.x,
                             event.button.y);
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return fromMouse(Kind::Move, event.motion.x, event.motion.y);
        case SDL_FINGERDOWN: {
            // Touches SDL makes from the mouse (when asked to) are the mouse's own events already.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            const Finger finger{event.tfinger.touchId, event.tfinger.fingerId};
            // Read before the finger is added, or the list would never look empty. If the owner
            // lifts while a second finger rests, a third one down still starts nothing.
            const bool first = fingers.empty();
            if (std::find(fingers.begin(), fingers.end(), finger) == fingers.end()) fingers.push_back(finger);
            if (!first) return std::nullopt;
            owner = finger;
            return last = fromFinger(Kind::Press, event.tfinger);
        }
        case SDL_FINGERMOTION:
            // With no owner the optional is empty and differs from every finger, so motion is
            // dropped.
            if (owner != Finger{event.tfinger.touchId, event.tfinger.fingerId}) return std::nullopt;
            return last = fromFinger(Kind::Move, event.tfinger);
        case SDL_FINGERUP: {
            const Finger finger{event.tfinger.touchId, event.tfinger.fingerId};
            // Removed whether or not it is the owner, because the list must empty before a new
            // press or the mouse can get through.
            fingers.erase(std::remove(fingers.begin(), fingers.end(), finger), fingers.end());
            if (owner != finger) return std::nullopt;
            owner.reset();
            return last = fromFinger(Kind::Release, event.tfinger);
        }
        case SDL_WINDOWEVENT:
            // Fingers lifted while the window was away send no release: the
            // gesture ends here, or touch would stay taken for good.
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST || fingers.empty()) return std::nullopt;
            fingers.clear();
            // The owner had already lifted and sent its release, so a second one must not follow.
            if (!owner) return std::nullopt;
            owner.reset();
            // A window event has no position, so the release happens where the finger was last
            // seen. A late finger-up finds no owner and adds nothing.
            return Action{Kind::Release, last.x, last.y, true};
        default: return std::nullopt;
    }
}

}  // namespace engine
