#pragma once
// Records the pointer events of a session as an input script (InputScript.h)
// that a headless run replays. Each event is stored with the frame that
// dispatches it and as a world point, taken through the main camera when it
// is queued, with that camera's position and size beside it: a replay turns
// the point back into a screen point through its own camera, so another
// window size replays the same, and a replay whose camera stands elsewhere
// (a run that went another way) says so.
//
// Replaying to the same state needs the session to run the same frames as
// the replay: a fixed frame time and the replay's clock (tapquest play
// --record does both). Moves are kept only while the pointer is down, one per
// frame, as the pointer service takes moves in a row as one.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"
#include "engine/input/PointerInput.h"

namespace engine {

class InputRecorder {
public:
    // Starts listening to the engine's pointer; stops when destroyed.
    explicit InputRecorder(EngineContext& engine);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The script so far: {"events": [...]}.
    nlohmann::json Script() const;
    Result<void> Write(const std::filesystem::path& file) const;
    std::size_t EventCount() const { return events.size(); }

private:
    void OnQueued(PointerInput::Action action, Vector2 screenPoint);

    EngineContext& engine;
    CallbackList<PointerInput::Action, Vector2>::Id listener;
    nlohmann::json events = nlohmann::json::array();
    bool pressed = false;
};

}  // namespace engine
