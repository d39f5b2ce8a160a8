#pragma once
// A fresh engine per test, run at 60 frames per second, with a component
// whose per-frame step runs test code (frame step 4, before scheduling).
// The engine goes in TearDown, before the test's own members, so routines
// and tasks it still holds may refer to them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"

namespace engine::test {

class FrameHook : public Component {
public:
    std::function<void()> onFrame;

protected:
    void OnFrame() override {
        if (onFrame) onFrame();
    }
};

class FrameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void TearDown() override { ownedEngine.reset(); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
    }
    long long Frame() const { return engine.Clock().FrameCount(); }
    SceneObject& MakeObject(const std::string& name = "Object") { return engine.CreateObject(name); }

    std::unique_ptr<Engine> ownedEngine = std::make_unique<Engine>();
    Engine& engine = *ownedEngine;
};

}  // namespace engine::test
