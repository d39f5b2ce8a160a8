#pragma once
// The window a person plays in, one frame at a time: Step() takes SDL's
// events, runs a frame and draws it. RunWindow (WindowRunner.h) steps it
// until it closes; the browser build steps it once per animation frame of
// the page, which has no loop of its own to block in.
#include <memory>

#include "engine/base/Result.h"
#include "engine/core/WindowRunner.h"

namespace engine {

class GameWindow {
public:
    // Opens the window (the errors as RunWindow's). `frame` as RunWindow's.
    static Result<std::unique_ptr<GameWindow>> Open(Engine& engine, const WindowOptions& options,
                                                   FrameFunction frame = {});
    // Closes the window and gives the engine its screen size and volume back.
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One frame; false once the window is closed, the game asked to quit
    // or the frames of options.frames have run (Step then does nothing).
    bool Step();

    // The window point (in points, y down) of a screen pixel of the view.
    Vector2 ScreenToWindow(Vector2 screen) const;

    struct Parts;

private:
    explicit GameWindow(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts;
};

}  // namespace engine
