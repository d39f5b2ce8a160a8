// The input script of headless runs: reading it, its errors, and scripted
// events travelling through the pointer service and the back key like real
// ones.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/input/BackKey.h"
#include "engine/input/InputScript.h"
#include "tests/engine/object/ObjectTestSupport.h"
#include "tests/engine/input/PointerTestSupport.h"

using namespace engine;
using namespace pointertest;

namespace {

using InputScriptTest = PointerFixture;

// A script is fed and run frame by frame, and each line the receivers log is tagged with the frame
// it came in. The press at screen (500, 250) is the centre of the view, where the crate stands at
// (0, 0). It logs nothing by itself: the move of 30 pixels in frame 6 starts the drag and moves
// it, and the release in frame 7 ends it. The tap needs one event only and arrives whole in frame
// 3.
TEST_F(InputScriptTest, AScriptedTapAndDragReachTheirReceiversInTheirFrames) {
    objecttest::TempDataFolder folder;
    folder.Write("input.json", R"({"events": [
        {"frame": 3, "type": "tap", "world": [2, 1]},
        {"frame": 5, "type": "press", "screen": [500, 250]},
        {"frame": 6, "type": "move", "screen": [530, 250]},
        {"frame": 7, "type": "release", "screen": [530, 250]}]})");
    auto script = InputScript::Load(folder.root / "data" / "input.json");
    ASSERT_TRUE(script.Ok()) << script.Message();
    EXPECT_EQ(script->LastFrame(), 7);
    Add<Tappable>(Box("Door", {2, 1}, 0), "door");
    Add<Draggable>(Box("Crate", {0, 0}, 0), "crate");
    std::vector<std::string> byFrame;
    // One frame more than LastFrame(), so a script that has run out is fed too and must add
    // nothing.
    for (int frame = 1; frame <= 8; ++frame) {
        // Emptied each time round, so that what is left after Frame() belongs to this frame alone.
        lines.clear();
        // Feeding comes before Frame(): the events have to be waiting when the frame handles its
        // input, or they would show up one frame late. The script counts the calls itself, so one
        // call per frame keeps its numbers and the loop's in step.
        script->FeedNextFrame(engine);
        Frame();
        for (const std::string& line : lines) byFrame.push_back(std::to_string(frame) + ": " + line);
    }
    EXPECT_EQ(byFrame, (std::vector<std::string>{"3: door Tapped on Door", "6: crate DragStarted on Crate",
                                                 "6: crate DragMoved on Crate", "7: crate DragEnded on Crate"}));
}

// Two events may share a frame, as only a lower number than the previous one is refused. They are
// not merged into one press either, hence two entries of 2.
TEST_F(InputScriptTest, AScriptedEscapeReachesTheBackKeyInItsFrame) {
    auto script = InputScript::Parse(nlohmann::json::parse(R"({"events": [
        {"frame": 2, "type": "key", "key": "Escape"}, {"frame": 2, "type": "key", "key": "Escape"}]})"),
                                     "input.json");
    ASSERT_TRUE(script.Ok()) << script.Message();
    std::vector<int> pressedInFrames;
    // Declared outside the loop because the handler captures it by reference and reads the number
    // of the frame being run at the moment of the press.
    int frame = 0;
    engine.Service<BackKey>().pressed.Add([&] { pressedInFrames.push_back(frame); });
    for (frame = 1; frame <= 3; ++frame) {
        script->FeedNextFrame(engine);
        Frame();
    }
    EXPECT_EQ(pressedInFrames, (std::vector<int>{2, 2})) << "both presses, in their frame";
}

// The camera moves after the script is parsed and before it is fed, so the test passes only if a
// world point is turned into a screen point at feeding time. With the camera at x = 3, world (3,
// 0) lands on the centre, (500, 250).
TEST_F(InputScriptTest, WorldPointsFollowTheCamera) {
    auto script = InputScript::Parse(nlohmann::json::parse(R"({"events": [{"frame": 1, "type": "tap", "world": [3, 0]}]})"),
                                     "input.json");
    ASSERT_TRUE(script.Ok());
    Camera::Main()->GetTransform().SetPosition({3, 0, -10});
    auto& target = Add<Tappable>(Box("Target", {3, 0}, 0), "target");
    script->FeedNextFrame(engine);
    Frame();
    // Stops here if the tap missed, since the next line reads the first event.
    ASSERT_EQ(target.events.size(), 1u);
    EXPECT_EQ(target.events[0].position, Vector2(500, 250)) << "the screen's centre, where the camera now looks";
}

// Parsing succeeds without a camera, because the point is placed only when its event is fed. The
// event is then dropped with a log line and no error.
TEST_F(InputScriptTest, AWorldPointWithoutACameraIsLoggedAndSkipped) {
    auto script = InputScript::Parse(nlohmann::json::parse(R"({"events": [{"frame": 1, "type": "tap", "world": [0, 0]}]})"),
                                     "input.json");
    ASSERT_TRUE(script.Ok());
    Camera::Main()->SetEnabled(false);
    LogCapture log;
    // Takes the frame number directly, and no Frame() follows: the message must come from the
    // feeding itself.
    script->Feed(engine, 1);
    EXPECT_TRUE(log.Contains("input.json: event 0 (frame 1): no main camera to place a world point; skipped"));
}

// Every text here is valid JSON, so what fails is the script's own reading of it. Events count
// from 0 in the messages: frames 5 and then 4 put the blame on event 1.
TEST_F(InputScriptTest, ErrorsNameTheFileTheEventAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"([])", R"(input.json: expected an object with "events")"},
        {R"({"event": []})", R"(input.json: unknown key 'event')"},
        {R"({"events": {}})", R"(input.json: "events" must be a list of events)"},
        {R"({"events": [3]})", R"(input.json: event 0: expected an object, got 3)"},
        {R"({"events": [{"type": "tap", "screen": [1, 2]}]})", R"(input.json: event 0: "frame" must be a whole number, 1 or more)"},
        {R"({"events": [{"frame": 0, "type": "tap", "screen": [1, 2]}]})", R"(input.json: event 0: "frame" must be a whole number, 1 or more)"},
        {R"({"events": [{"frame": 2.5, "type": "tap", "screen": [1, 2]}]})", R"(input.json: event 0: "frame" must be a whole number, 1 or more)"},
        {R"({"events": [{"frame": 5, "type": "tap", "screen": [1, 2]}, {"frame": 4, "type": "tap", "screen": [1, 2]}]})",
         R"(input.json: event 1: frame 4 comes before the previous event's frame 5)"},
        {R"({"events": [{"frame": 1, "type": "click", "screen": [1, 2]}]})",
         R"(input.json: event 0: "type" must be "press", "move", "release", "tap" or "key")"},
        {R"({"events": [{"frame": 1, "type": "key"}]})", R"(input.json: event 0: "key" must be "Escape", got nothing)"},
        {R"({"events": [{"frame": 1, "type": "key", "key": "F4"}]})", R"(input.json: event 0: "key" must be "Escape", got "F4")"},
        {R"({"events": [{"frame": 1, "type": "key", "key": "Escape", "screen": [1, 2]}]})",
         R"(input.json: event 0: a key event has no "screen", "world" or "camera")"},
        {R"({"events": [{"frame": 1, "type": "tap", "screen": [1, 2], "key": "Escape"}]})",
         R"(input.json: event 0: "key" goes with "type": "key")"},
        {R"({"events": [{"frame": 1, "type": "tap"}]})", R"(input.json: event 0: give exactly one of "screen" and "world")"},
        {R"({"events": [{"frame": 1, "type": "tap", "screen": [1, 2], "world": [1, 2]}]})",
         R"(input.json: event 0: give exactly one of "screen" and "world")"},
        {R"({"events": [{"frame": 1, "type": "tap", "screen": [1]}]})", R"(input.json: event 0: "screen" must be [x, y] of numbers from -1000000 to 1000000, got [1])"},
        {R"({"events": [{"frame": 1, "type": "tap", "world": ["a", 2]}]})", R"(input.json: event 0: "world" must be [x, y] of numbers from -1000000 to 1000000, got ["a",2])"},
        {R"({"events": [{"frame": 1, "type": "tap", "screen": [1, 2], "button": 1}]})", R"(input.json: event 0: unknown key 'button')"},
    };
    // Messages are compared whole, so a change of wording in InputScript needs the same change in
    // the table. The name passed to Parse is what each message starts with.
    for (const Case& c : cases) {
        auto script = InputScript::Parse(nlohmann::json::parse(c.text), "input.json");
        ASSERT_FALSE(script.Ok()) << c.text;
        EXPECT_EQ(script.Message(), c.message);
    }
}

// Load has to report both a file whose list is never closed and one that was never written. Only
// the file's name is looked for, which leaves the rest of the text free to change.
TEST_F(InputScriptTest, AFileThatIsMissingOrNotJson) {
    objecttest::TempDataFolder folder;
    folder.Write("broken.json", "{\"events\": [");
    auto broken = InputScript::Load(folder.root / "data" / "broken.json");
    ASSERT_FALSE(broken.Ok());
    EXPECT_NE(broken.Message().find("broken.json"), std::string::npos) << broken.Message();
    auto missing = InputScript::Load(folder.root / "data" / "missing.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Message().find("missing.json"), std::string::npos) << missing.Message();
}

}  // namespace
