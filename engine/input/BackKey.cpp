#include "engine/input/BackKey.h"

namespace engine {

void BackKey::Press() {
    ++queuedPresses;
    queued.Invoke();
}

void BackKey::ProcessInput() {
    // A press queued by a listener waits for the next frame.
    const int presses = queuedPresses;
    queuedPresses = 0;
    for (int i = 0; i < presses; ++i) pressed.Invoke();
}

}  // namespace engine
