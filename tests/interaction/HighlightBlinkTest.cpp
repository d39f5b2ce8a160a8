// The highlight blink: "_AlphaTreshold" of the object's own material
// instance toggles every `frequency` seconds; the flag is tested only as each
// cycle begins.
#include "interaction/HighlightBlink.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// At this step the fixture's frequency of 0.5 seconds is 30 frames, and a whole cycle, low then
// high, is 60. The frame numbers in the timelines below depend on both values.
constexpr float kFrame = 1.0f / 60;

class HighlightBlinkTest : public ::testing::Test {
protected:
    // The renderer gets its material before the blink component is added and the first frame runs,
    // so a material is there whenever the blink writes the highlight.
    HighlightBlinkTest() {
        engine::SceneObject& object = engine.CreateObject("Lever");
        renderer = &object.AddComponent<engine::SpriteRenderer>();
        renderer->SetSharedMaterial(shared);
        blink = &object.AddComponent<HighlightBlink>();
        blink->frequency = 0.5f;
        engine.RunFrame(kFrame);
    }
    float Highlight() { return renderer->GetMaterial()->GetFloat("_AlphaTreshold"); }

    // The engine holds the object whose components renderer and blink point to; the two raw
    // pointers own nothing and are valid only while it lives.
    engine::Engine engine;
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>();
    engine::SpriteRenderer* renderer = nullptr;
    HighlightBlink* blink = nullptr;
};

TEST_F(HighlightBlinkTest, Timelines) {
    enum class Call { None, StartBlink, StopBink, StayHighlighted, StayUnhighlited };
    // After `frame` frames (30 frames are half a cycle): make the call, then
    // expect the highlight (none: no check).
    struct Step {
        // Counted from the start of the case, not from the previous step, so the steps of a case
        // must be in ascending order.
        int frame;
        Call call;
        float highlight;
    };
    // Lies outside the two values a highlight takes here, 0.1 and 1, so it cannot hide a real
    // expectation.
    constexpr float kNoCheck = -1;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the last case the first cycle switches at frames 30, 60, 90 and 120, and the second,
    // started at 45, at 75, 105 and 135. Both write the same value and the latest write wins: 60
    // turns it off, 75 on, 90 leaves it on, 105 turns it off and 135 on again.
    const Case cases[] = {
        {"blinks",
         {{0, Call::StartBlink, kNoCheck}, {29, Call::None, 0.1f}, {30, Call::None, 1}, {59, Call::None, 1},
          {60, Call::None, 0.1f}, {90, Call::None, 1}, {120, Call::None, 0.1f}}},
        {"stopped in the first half: on once more, then off",
         {{0, Call::StartBlink, kNoCheck}, {15, Call::StopBink, 0.1f}, {30, Call::None, 1}, {60, Call::None, 0.1f},
          {90, Call::None, 0.1f}, {150, Call::None, 0.1f}}},
        {"highlighted in the second half: off when it ends, and stays off",
         {{0, Call::StartBlink, kNoCheck}, {45, Call::StayHighlighted, 1}, {59, Call::None, 1},
          {60, Call::None, 0.1f}, {90, Call::None, 0.1f}, {150, Call::None, 0.1f}}},
        {"unhighlighted in the first half",
         {{0, Call::StartBlink, kNoCheck}, {10, Call::StayUnhighlited, 0.1f}, {30, Call::None, 1},
          {60, Call::None, 0.1f}, {120, Call::None, 0.1f}}},
        {"a second start runs a second cycle beside the first",
         {{0, Call::StartBlink, kNoCheck}, {45, Call::StartBlink, kNoCheck}, {60, Call::None, 0.1f},
          {74, Call::None, 0.1f}, {75, Call::None, 1}, {90, Call::None, 1}, {105, Call::None, 0.1f},
          {135, Call::None, 1}}},
    };
    for (const Case& c : cases) {
        // The cases share one component. Clearing the flag stops new cycles and the 120 frames
        // below cover two whole ones, so a cycle left by the previous case cannot write into this
        // one.
        blink->StayUnhighlited();
        for (int i = 0; i < 120; ++i) engine.RunFrame(kFrame);  // lets any earlier cycle end
        int frame = 0;
        for (const Step& step : c.steps) {
            // frame carries over between steps, so going from step 29 to step 30 runs a single
            // frame, and a step at frame 0 runs none.
            for (; frame < step.frame; ++frame) engine.RunFrame(kFrame);
            switch (step.call) {
                case Call::None: break;
                case Call::StartBlink: blink->StartBlink(); break;
                case Call::StopBink: blink->StopBink(); break;
                case Call::StayHighlighted: blink->StayHighlighted(); break;
                case Call::StayUnhighlited: blink->StayUnhighlited(); break;
            }
            // Checked after the call with no frame between, so a step that makes a call sees its
            // immediate effect.
            if (step.highlight != kNoCheck) {
                EXPECT_FLOAT_EQ(Highlight(), step.highlight) << c.name << ", frame " << frame;
            }
        }
    }
}

TEST_F(HighlightBlinkTest, StayHighlightedLogsAndLeavesTheSharedMaterialAlone) {
    engine::LogCapture log;
    blink->StayHighlighted();
    EXPECT_TRUE(log.Contains("stay"));
    // No frame has run since the call: the value is written at once, without waiting for a cycle.
    EXPECT_FLOAT_EQ(Highlight(), 1);
    // Writing through the shared material would change the look of other objects using it, so it
    // must not even gain the property.
    EXPECT_FALSE(shared->HasFloat("_AlphaTreshold"));
}

}  // namespace
