/*
 * Reads a JSON list of pointer events, checks it strictly, and replays it into PointerInput frame
 * by frame. Load reads the file and hands it to Parse, which stops at the first error, so a script
 * that comes back has ordered frames and exactly one kind of point per event. Feed relies on that
 * order to find a frame's events, turns world points into screen points, and passes them to the
 * pointer. FeedNextFrame picks the frame from the engine's clock.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>

#include "engine/object/EngineContext.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Quote.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/PointerInput.h"

namespace engine {

namespace {

// Checks the shape before the elements, so value[0] and value[1] are read only when they exist.
// The range check comes before the narrowing from double to float. `key` and `where` serve only
// the error text.
Result<Vector2> ReadPoint(const nlohmann::json& value, const std::string& where, const char* key) {
    if (!value.is_array() || value.size() != 2 || !IsFileNumber(value[0]) || !IsFileNumber(value[1]))
        return MakeError(where + ": \"" + key + "\" must be [x, y] of numbers from -1000000 to 1000000, got " +
                         DescribeJson(value));
    return Vector2{static_cast<float>(value[0].get<double>()), static_cast<float>(value[1].get<double>())};
}

}  // namespace

Result<InputScript> InputScript::Load(const std::filesystem::path& path) {
    const std::string label = path.string();
    auto root = ReadJsonFile(path, label);
    if (!root) return root.TakeError();
    return Parse(*root, label);
}

Result<InputScript> InputScript::Parse(const nlohmann::json& root, const std::string& label) {
    InputScript script;
    script.label = label;
    if (!root.is_object()) return MakeError(label + ": expected an object with \"events\"");
    // An unknown key is an error rather than ignored, so a misspelled name cannot silently change
    // a replay. Each event gets the same check below.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "events") return MakeError(label + ": unknown key " + Quote(it.key()));
    if (!root.contains("events") || !root["events"].is_array())
        return MakeError(label + ": \"events\" must be a list of events");

    const nlohmann::json& list = root["events"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = label + ": event " + std::to_string(i);
        const nlohmann::json& entry = list[i];
        if (!entry.is_object()) return MakeError(where + ": expected an object, got " + DescribeJson(entry));
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "frame" && it.key() != "type" && it.key() != "screen" && it.key() != "world" &&
                it.key() != "camera")
                return MakeError(where + ": unknown key " + Quote(it.key()));

        Event event;
        // The order of the tests matters: the key must exist before it is indexed, and be an
        // integer before it is read as one. 30 passes; 30.0, "30" and 0 fail.
        if (!entry.contains("frame") || !entry["frame"].is_number_integer() || entry["frame"].get<long long>() < 1)
            return MakeError(where + ": \"frame\" must be a whole number, 1 or more");
        event.frame = entry["frame"].get<long long>();
        // Equal frames are allowed and keep their file order; a smaller one is refused, because
        // Feed's binary search needs sorted frames. Frames 30, 30, 61 load, while 30, 29 fails at
        // event 1.
        if (!script.events.empty() && event.frame < script.events.back().frame)
            return MakeError(where + ": frame " + std::to_string(event.frame) + " comes before the previous event's frame " +
                             std::to_string(script.events.back().frame));

        // A missing or non-string type becomes an empty string, which matches no name and ends in
        // the same error as an unknown one.
        const std::string type = entry.contains("type") && entry["type"].is_string() ? entry["type"].get<std::string>() : "";
        if (type == "press") event.type = EventType::Press;
        else if (type == "move") event.type = EventType::Move;
        else if (type == "release") event.type = EventType::Release;
        else if (type == "tap") event.type = EventType::Tap;
        else return MakeError(where + ": \"type\" must be \"press\", \"move\", \"release\" or \"tap\"");

        const bool hasScreen = entry.contains("screen");
        const bool hasWorld = entry.contains("world");
        // Equal flags mean both keys or neither, so one comparison refuses both mistakes.
        if (hasScreen == hasWorld) return MakeError(where + ": give exactly one of \"screen\" and \"world\"");
        auto point = ReadPoint(entry[hasScreen ? "screen" : "world"], where, hasScreen ? "screen" : "world");
        if (!point) return point.TakeError();
        event.point = *point;
        event.world = hasWorld;
        if (entry.contains("camera")) {
            const nlohmann::json& camera = entry["camera"];
            if (!hasWorld) return MakeError(where + ": \"camera\" goes with \"world\"");
            if (!camera.is_array() || camera.size() != 3 || !IsFileNumber(camera[0]) || !IsFileNumber(camera[1]) ||
                !IsFileNumber(camera[2]))
                return MakeError(where + ": \"camera\" must be [x, y, size] of numbers from -1000000 to 1000000, got " +
                                 DescribeJson(camera));
            event.hasCamera = true;
            event.camera = {static_cast<float>(camera[0].get<double>()), static_cast<float>(camera[1].get<double>()),
                            static_cast<float>(camera[2].get<double>())};
        }
        script.events.push_back(event);
    }
    return script;
}

void InputScript::Feed(EngineContext& engine, long long frame) const {
    // Finds the first event at or after `frame`. If that event belongs to a later frame, or there
    // is none, the loop body does not run. With events at 30, 60 and 61, frame 45 lands on 60 and
    // feeds nothing.
    auto first = std::lower_bound(events.begin(), events.end(), frame,
                                  [](const Event& event, long long f) { return event.frame < f; });
    PointerInput& pointer = engine.Service<PointerInput>();
    for (auto it = first; it != events.end() && it->frame == frame; ++it) {
        Vector2 screen = it->point;
        if (it->world) {
            // A missing Screen service is handled like a missing camera: world events are skipped
            // with an error, while screen events in the same frame still go through.
            Screen* display = engine.FindService<Screen>();
            Camera* camera = display ? display->ViewCamera() : nullptr;
            if (!camera) {
                Log::Error(label + ": event " + std::to_string(it - events.begin()) + " (frame " +
                           std::to_string(frame) + "): no main camera to place a world point; skipped");
                continue;
            }
            screen = camera->WorldToScreen({it->point.x, it->point.y, 0}).XY();
            const Vector3 at = camera->GetTransform().Position();
            // The flag limits the warning to once per script object, and is mutable because Feed
            // is const. A difference in x, y or size must exceed 0.001: a camera at 2.0005 against
            // a recorded 2 passes, one at 2.01 warns. The event is fed either way.
            if (it->hasCamera && !divergenceReported &&
                (std::abs(at.x - it->camera.x) > 1e-3f || std::abs(at.y - it->camera.y) > 1e-3f ||
                 std::abs(camera->orthographicSize - it->camera.z) > 1e-3f)) {
                divergenceReported = true;
                Log::Warning(label + ": event " + std::to_string(it - events.begin()) + " (frame " +
                             std::to_string(frame) + "): the camera is not where it was when this was recorded; "
                             "the replay has gone another way");
            }
        }
        switch (it->type) {
            case EventType::Press: pointer.Press(screen); break;
            case EventType::Move: pointer.Move(screen); break;
            case EventType::Release: pointer.Release(screen); break;
            case EventType::Tap: pointer.Tap(screen); break;
        }
    }
}

// The clock counts frames already run, so a count of 0 feeds frame 1. InputRecorder numbers its
// events with the same + 1, which keeps recording and replay on the same frames.
void InputScript::FeedNextFrame(EngineContext& engine) const { Feed(engine, engine.Clock().FrameCount() + 1); }

}  // namespace engine
