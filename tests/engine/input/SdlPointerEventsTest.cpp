// SDL's mouse and finger events as the one pointer: fingers in window
// points like the mouse (from fractions of the area SDL measures them in),
// the mouse events SDL makes from touches left out, and the rule for more
// than one finger.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/SdlPointerEvents.h"

using namespace engine;

namespace {

// Make divides finger positions by this size and Feed hands the same size to Translate as the
// measured area, so a point comes back as it went in: 320 / 640 = 0.5, and 0.5 * 640 = 320.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// One synthesized event: 'D'own, 'M'ove, 'U'p of a finger (id) or of the
// mouse ('d', 'm', 'u'; id 1 marks SDL's touch-made mouse events), at a
// window point in points; 'L' the window losing the focus.
struct Step {
    char what;
    // For a finger this is SDL's finger id; for the mouse any value but 1 means a real mouse. 'L'
    // ignores it, along with x and y.
    int id;
    float x;
    float y;
};

// The event starts zeroed, so fields that a step doesn't set read as 0.
SDL_Event Make(const Step& step) {
    SDL_Event event{};
    switch (step.what) {
        case 'D':
        case 'M':
        case 'U':
            event.type = step.what == 'D' ? SDL_FINGERDOWN : step.what == 'M' ? SDL_FINGERMOTION : SDL_FINGERUP;
            event.tfinger.touchId = 7;
            event.tfinger.fingerId = step.id;
            // SDL reports fingers as fractions from 0 to 1, while mouse events below carry whole
            // window points.
            event.tfinger.x = step.x / kWidth;
            event.tfinger.y = step.y / kHeight;
            break;
        case 'm':
            event.type = SDL_MOUSEMOTION;
            event.motion.which = step.id == 1 ? SDL_TOUCH_MOUSEID : 0;
            event.motion.x = static_cast<int>(step.x);
            event.motion.y = static_cast<int>(step.y);
            break;
        case 'L':
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        // Takes 'd' as button down and any other letter as button up, so a mistyped step turns
        // into a release.
        default:
            event.type = step.what == 'd' ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.which = step.id == 1 ? SDL_TOUCH_MOUSEID : 0;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(step.x);
            event.button.y = static_cast<int>(step.y);
            break;
    }
    return event;
}

// Runs all steps through a single SdlPointerEvents, since which finger holds the pointer is
// remembered from one event to the next. The result is one line of text, such as "finger press
// 320,180, finger move 332,180".
std::string Feed(const std::vector<Step>& steps) {
    SdlPointerEvents pointer;
    std::string out;
    for (const Step& step : steps) {
        const auto action = pointer.Translate(Make(step), Rect{0, 0, kWidth, kHeight});
        // An event that is left out gives an empty result and leaves no trace in the text, which
        // is how the cases show that something was ignored.
        if (!action) continue;
        const char* kind = action->kind == SdlPointerEvents::Kind::Press  ? "press"
                           : action->kind == SdlPointerEvents::Kind::Move ? "move"
                                                                          : "release";
        if (!out.empty()) out += ", ";
        // Adding a half before the cast rounds to the nearest point. A finger's position has been
        // divided and multiplied again in floats, and a 332 that came back slightly below would
        // otherwise be cut to 331.
        out += std::string(action->byFinger ? "finger " : "mouse ") + kind + " " +
               std::to_string(static_cast<int>(action->x + 0.5f)) + "," +
               std::to_string(static_cast<int>(action->y + 0.5f));
    }
    return out;
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* pointer;
};

// Two cases are easy to misread. When the focus is lost, the release carries the finger's last
// position, 140,100, not the step's 0,0, and the finger's own later release gives nothing. When
// the mouse waits for a finger, its press and move are dropped, yet its release at 300,300 comes
// through because the finger is up by then.
const std::vector<Case> kCases = {
    {"a finger drag arrives in window points, as the mouse's would",
     {{'D', 1, 320, 180}, {'M', 1, 332, 180}, {'U', 1, 332, 200}},
     "finger press 320,180, finger move 332,180, finger release 332,200"},
    {"the mouse events SDL makes from a touch are left out",
     {{'D', 1, 100, 50}, {'d', 1, 100, 50}, {'m', 1, 120, 50}, {'U', 1, 120, 50}, {'u', 1, 120, 50}},
     "finger press 100,50, finger release 120,50"},
    {"the mouse on its own is the pointer; only the left button presses",
     {{'m', 0, 10, 10}, {'d', 0, 10, 10}, {'u', 0, 12, 10}},
     "mouse move 10,10, mouse press 10,10, mouse release 12,10"},
    {"a second finger's press, moves and release change nothing",
     {{'D', 1, 100, 100}, {'D', 2, 500, 300}, {'M', 2, 520, 300}, {'U', 2, 520, 300}, {'M', 1, 150, 100},
      {'U', 1, 150, 100}},
     "finger press 100,100, finger move 150,100, finger release 150,100"},
    {"the first finger's release ends the gesture; a finger still down takes nothing over",
     {{'D', 1, 100, 100}, {'D', 2, 500, 300}, {'U', 1, 110, 100}, {'M', 2, 400, 300}, {'D', 3, 50, 50},
      {'U', 2, 400, 300}, {'U', 3, 50, 50}},
     "finger press 100,100, finger release 110,100"},
    {"once every finger is up the next finger holds the pointer",
     {{'D', 1, 100, 100}, {'D', 2, 500, 300}, {'U', 1, 100, 100}, {'U', 2, 500, 300}, {'D', 2, 200, 200},
      {'U', 2, 200, 200}},
     "finger press 100,100, finger release 100,100, finger press 200,200, finger release 200,200"},
    {"the mouse waits while a finger is down",
     {{'D', 1, 100, 100}, {'d', 0, 300, 300}, {'m', 0, 310, 300}, {'U', 1, 100, 100}, {'u', 0, 300, 300}},
     "finger press 100,100, finger release 100,100, mouse release 300,300"},
    {"losing the focus with a finger down ends the gesture where it was",
     {{'D', 1, 100, 100}, {'M', 1, 140, 100}, {'L', 0, 0, 0}, {'U', 1, 140, 100}, {'D', 2, 30, 30}},
     "finger press 100,100, finger move 140,100, finger release 140,100, finger press 30,30"},
};

TEST(SdlPointerEventsTest, MouseAndFingersMakeOnePointer) {
    for (const Case& c : kCases) EXPECT_EQ(Feed(c.steps), c.pointer) << c.name;
}

// A fraction is scaled by the view's size and shifted by its corner: 0.64 becomes 80 + 0.64 * 640
// = 489.6 across, and 0.25 becomes 0.25 * 360 = 90 down.
TEST(SdlPointerEventsTest, FingersAreFractionsOfTheAreaTheyAreMeasuredIn) {
    // A window of 800 x 360 points whose view lies between bars of 80 at
    // either side; SDL holds a finger on a bar to the view's edge.
    const Rect view{80, 0, 640, 360};
    struct Finger {
        const char* what;
        Vector2 fraction;
        Vector2 window;
        // True for a fraction of exactly 0 or 1 on either axis, because a finger on a bar can't be
        // told from one on the view's very edge. The top edge counts too, though this view has no
        // bar there. The position is still reported, at the edge.
        bool outside;
    };
    const Finger fingers[] = {
        {"inside the view, near its right edge", {0.64f, 0.25f}, {489.6f, 90}, false},
        {"held on the left edge", {0, 0.5f}, {80, 180}, true},
        {"held on the right edge", {1, 0.5f}, {720, 180}, true},
        {"held on the top edge", {0.5f, 0}, {400, 0}, true},
    };
    for (const Finger& f : fingers) {
        SDL_Event event{};
        event.type = SDL_FINGERDOWN;
        event.tfinger.touchId = 7;
        event.tfinger.x = f.fraction.x;
        event.tfinger.y = f.fraction.y;
        // A new one for each press: no release is sent, so a shared one would still have the
        // previous finger down.
        SdlPointerEvents pointer;
        const auto action = pointer.Translate(event, view);
        ASSERT_TRUE(action) << f.what;
        // A small tolerance, as 0.64 has no exact float value.
        EXPECT_NEAR(action->x, f.window.x, 1e-3) << f.what;
        EXPECT_NEAR(action->y, f.window.y, 1e-3) << f.what;
        EXPECT_EQ(action->outside, f.outside) << f.what;
    }
}

}  // namespace
