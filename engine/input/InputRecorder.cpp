/*
 * Turns the pointer service's queued callback into a growing JSON list of events. OnQueued filters
 * and merges each event as it arrives, looking back no further than the last entry, so the list
 * keeps queue order. Script wraps that list in the form InputScript::Parse accepts, and Write
 * saves it.
 */
#include "engine/input/InputRecorder.h"

#include "engine/base/Files.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/object/EngineContext.h"

namespace engine {

InputRecorder::InputRecorder(EngineContext& engine) : engine(engine) {
    listener = engine.Service<PointerInput>().queued.Add(
        [this](PointerInput::Action action, Vector2 point) { OnQueued(action, point); });
}

InputRecorder::~InputRecorder() {
    // The callback captures this recorder, so it must be removed before the members go. The lookup
    // may give null, and then there is nothing to unhook.
    if (PointerInput* pointer = engine.FindService<PointerInput>()) pointer->queued.Remove(listener);
}

void InputRecorder::OnQueued(PointerInput::Action action, Vector2 screenPoint) {
    if (action == PointerInput::Action::Move && !pressed) return;
    if (action == PointerInput::Action::Press) pressed = true;
    if (action == PointerInput::Action::Release) pressed = false;

    const Camera* camera = engine.Service<Screen>().ViewCamera();
    // The frame about to run dispatches what is queued now.
    const long long frame = engine.Clock().FrameCount() + 1;
    nlohmann::json event = {{"frame", frame},
                            {"type", action == PointerInput::Action::Press  ? "press"
                                     : action == PointerInput::Action::Move ? "move"
                                                                            : "release"}};
    if (camera) {
        const Vector3 world = camera->ScreenToWorld({screenPoint.x, screenPoint.y, 0});
        const Vector3 at = camera->GetTransform().Position();
        event["world"] = {world.x, world.y};
        event["camera"] = {at.x, at.y, camera->orthographicSize};
    } else {
        // No "camera" key here: InputScript::Parse rejects one without "world".
        event["screen"] = {screenPoint.x, screenPoint.y};
    }
    // A press and a release at one point in one frame read better as a tap.
    if (action == PointerInput::Action::Release && !events.empty()) {
        nlohmann::json& last = events.back();
        // A missing key reads as null on both sides, so one test covers world and screen points. A
        // press and release at [2, 3] in frame 42 become one tap; with a move between them the
        // last entry is not a press, and all three stay.
        if (last["frame"] == frame && last["type"] == "press" && last.value("world", nlohmann::json()) == event.value("world", nlohmann::json()) &&
            last.value("screen", nlohmann::json()) == event.value("screen", nlohmann::json())) {
            last["type"] = "tap";
            return;
        }
    }
    // Three moves in a row within frame 42 leave just the third.
    if (action == PointerInput::Action::Move && !events.empty() && events.back()["frame"] == frame &&
        events.back()["type"] == "move") {
        events.back() = event;
        return;
    }
    events.push_back(event);
}

nlohmann::json InputRecorder::Script() const { return {{"events", events}}; }

Result<void> InputRecorder::Write(const std::filesystem::path& file) const {
    return WriteFileAtomically(file, Script().dump(1) + "\n");
}

}  // namespace engine
