#pragma once
// Pointer events for headless runs, by frame, fed into PointerInput so that
// a scripted tap travels the same way as a real one.
//
// The file is a JSON object with one key, "events", a list of events in
// the order of their frames:
//
//   {"events": [
//     {"frame": 30, "type": "tap", "world": [2.5, -1]},
//     {"frame": 60, "type": "press", "screen": [640, 360]},
//     {"frame": 61, "type": "move", "screen": [700, 360]},
//     {"frame": 75, "type": "release", "screen": [700, 360]}
//   ]}
//
// "frame"   whole number, 1 or more: the event is fed before that frame runs
//           (frame 1 is the first frame). Events of one frame go in file order.
// "type"    "press", "move", "release", or "tap" (a press and a release at
//           the same point in the same frame).
// "screen"  [x, y] in pixels, origin at the bottom-left of the screen; or
// "world"   [x, y] in world units, turned into a screen point by the main
//           camera when the event is fed (so after the camera has moved).
//           Exactly one of the two.
// "camera"  optional, with "world": [x, y, size], where the main camera stood
//           and its orthographic size when the event was recorded. A replay
//           whose camera stands elsewhere logs one warning: it has gone
//           another way than the recorded session.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

class EngineContext;
class PointerInput;

class InputScript {
public:
    enum class EventType { Press, Move, Release, Tap };
    struct Event {
        long long frame = 1;
        EventType type = EventType::Tap;
        Vector2 point;
        bool world = false;
        bool hasCamera = false;
        Vector3 camera;  // x, y, orthographic size
    };

    // Errors name the file, the event's index (from 0) and what is wrong.
    static Result<InputScript> Load(const std::filesystem::path& path);
    static Result<InputScript> Parse(const nlohmann::json& root, const std::string& label);

    const std::vector<Event>& Events() const { return events; }
    // The last frame with an event; 0 without events.
    long long LastFrame() const { return events.empty() ? 0 : events.back().frame; }

    // Queues the events of `frame` on the engine's pointer. A world point
    // with no main camera is logged and skipped.
    void Feed(EngineContext& engine, long long frame) const;
    // The same for the frame the engine runs next: call it before RunFrame.
    void FeedNextFrame(EngineContext& engine) const;

private:
    std::string label;
    std::vector<Event> events;
    mutable bool divergenceReported = false;
};

}  // namespace engine
