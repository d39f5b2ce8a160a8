// The highlight blink: "_AlphaTreshold" of the object's own material
// instance toggles every `frequency` seconds; the flag is tested only as each
// cycle begins.
#include "interaction/HighlightBlink.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class HighlightBlinkTest : public ::testing::Test {
protected:
    HighlightBlinkTest() {
        engine::SceneObject& object = engine.CreateObject("Lever");
        renderer = &object.AddComponent<engine::SpriteRenderer>();
        renderer->SetSharedMaterial(shared);
        blink = &object.AddComponent<HighlightBlink>();
        blink->frequency = 0.5f;
        engine.RunFrame(kFrame);
    }
    float Highlight() { return renderer->GetMaterial()->GetFloat("_AlphaTreshold"); }

    engine::Engine engine;
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>();
    engine::SpriteRenderer* renderer = nullptr;
    HighlightBlink* blink = nullptr;
};

TEST_F(HighlightBlinkTest, Timelines) {
    using Action = void (HighlightBlink::*)();
    struct Case {
        const char* name;
        // Calls made after that many frames (30 frames = one half of a cycle).
        std::map<int, Action> actions;
        // The highlight after that many frames.
        std::map<int, float> expected;
    };
    const Case cases[] = {
        {"blinks", {{0, &HighlightBlink::StartBlink}}, {{29, 0.1f}, {30, 1}, {59, 1}, {60, 0.1f}, {90, 1}, {120, 0.1f}}},
        {"stopped in the first half: on once more, then off",
         {{0, &HighlightBlink::StartBlink}, {15, &HighlightBlink::StopBink}},
         {{16, 0.1f}, {30, 1}, {60, 0.1f}, {90, 0.1f}, {150, 0.1f}}},
        {"highlighted in the second half: off when it ends, and stays off",
         {{0, &HighlightBlink::StartBlink}, {45, &HighlightBlink::StayHighlighted}},
         {{46, 1}, {59, 1}, {60, 0.1f}, {90, 0.1f}, {150, 0.1f}}},
        {"unhighlighted in the first half", {{0, &HighlightBlink::StartBlink}, {10, &HighlightBlink::StayUnhighlited}},
         {{11, 0.1f}, {30, 1}, {60, 0.1f}, {120, 0.1f}}},
        {"a second start runs a second cycle beside the first",
         {{0, &HighlightBlink::StartBlink}, {45, &HighlightBlink::StartBlink}},
         {{60, 0.1f}, {74, 0.1f}, {75, 1}, {90, 1}, {105, 0.1f}, {135, 1}}},
    };
    for (const Case& c : cases) {
        blink->StayUnhighlited();
        for (int i = 0; i < 120; ++i) engine.RunFrame(kFrame);  // lets any earlier cycle end
        for (int frame = 0; frame <= c.expected.rbegin()->first; ++frame) {
            if (auto action = c.actions.find(frame); action != c.actions.end()) (blink->*action->second)();
            if (auto expected = c.expected.find(frame); expected != c.expected.end()) {
                EXPECT_FLOAT_EQ(Highlight(), expected->second) << c.name << ", frame " << frame;
            }
            engine.RunFrame(kFrame);
        }
    }
}

TEST_F(HighlightBlinkTest, StayHighlightedLogsAndLeavesTheSharedMaterialAlone) {
    engine::LogCapture log;
    blink->StayHighlighted();
    EXPECT_TRUE(log.Contains("stay"));
    EXPECT_FLOAT_EQ(Highlight(), 1);
    EXPECT_FALSE(shared->HasFloat("_AlphaTreshold"));
}

}  // namespace
