#pragma once
// The back key: Escape in the window, the back button of a phone, a "key"
// event of an input script. Presses are queued and reach the listeners in
// the frame's input step, so a scripted press acts on the same frame as a
// real one. The screens that can be left listen (the HUD asks whether to go
// back to the menu, the menu whether to quit); a press that no screen takes
// does nothing, so the key never ends the game without a question.
#include "engine/base/CallbackList.h"
#include "engine/object/EngineService.h"

namespace engine {

class BackKey : public EngineService {
public:
    explicit BackKey(EngineContext& engine) : EngineService(engine) {}

    // Queues one press for the next input step.
    void Press();
    // Every press as it is queued, before the frame that dispatches it (a
    // recorder listens here).
    CallbackList<> queued;
    // Raised once per press in the input step. Listeners add themselves
    // while they are enabled and remove themselves when disabled.
    CallbackList<> pressed;

    void ProcessInput() override;

private:
    int queuedPresses = 0;
};

}  // namespace engine
