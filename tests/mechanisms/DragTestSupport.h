#pragma once
// A walk scene with a camera and a crate that the player may drag from a
// distance; frames of 0.02 s, so that each frame runs exactly one physics
// step (before that frame's input step, so a pointer event fed before frame
// N is seen by the physics step of frame N + 1).
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/RigidBody2D.h"
#include "mechanisms/ChainDraggingController.h"
#include "mechanisms/RemoteDraggable.h"
#include "player/CameraController.h"
#include "tests/player/PlayerTestSupport.h"

namespace dragtest {

inline constexpr float kStep = 0.02f;

inline std::string Crate(const std::string& name, float x, float y, const std::string& moreComponents = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "components": [
        {"type": "RigidBody2D", "gravityScale": 0, "freezeRotation": true},
        {"type": "BoxCollider2D", "size": [1, 1]},
        {"type": "RemoteDraggable"})" +
           moreComponents + "]}";
}

class DragTest : public playertest::PlayerTest {
protected:
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        ChainDraggingController::onDraggingChanged.Remove(changes);
        playertest::PlayerTest::TearDown();
    }

    // The walk scene, a camera, a crate at (2, 0) in range, and `more`.
    void StartDragLevel(const std::string& more = "") {
        StartLevel(R"({"name": "Camera", "position": [0, 0, -10],
                       "components": [{"type": "Camera"}, {"type": "CameraController"}]},)" +
                   Crate("Crate", 2, 0) + (more.empty() ? "" : ",\n" + more));
        crate = engine.FindObject("Crate")->FindComponent<RemoteDraggable>();
        body = engine.FindObject("Crate")->FindComponent<engine::RigidBody2D>();
        crate->InRange(true);
        sink = engine::Log::AddSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
        changes = ChainDraggingController::onDraggingChanged.Add(
            [this](RemoteDraggable& draggable, bool starting) {
                dragChanges.push_back(draggable.Object().Name() + (starting ? ":start" : ":end"));
            });
    }

    engine::Vector2 Screen(engine::Vector2 world) const {
        return CameraController::Instance->MainCamera()->WorldToScreen({world.x, world.y, 0}).XY();
    }
    engine::PointerInput& Pointer() { return engine.Service<engine::PointerInput>(); }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kStep);
    }

    RemoteDraggable* crate = nullptr;
    engine::RigidBody2D* body = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> dragChanges;
    int sink = 0;
    engine::CallbackList<RemoteDraggable&, bool>::Id changes = 0;
};

}  // namespace dragtest
