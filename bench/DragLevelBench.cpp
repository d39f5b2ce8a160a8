// A level with 200 draggable bodies inside a force field in control, all of
// them being dragged, the chain following one, and 50 layer triggers that
// the bodies cross: frames of 0.02 s, so each frame runs one physics step.
// The same level without the game's components (the bodies, colliders and
// trigger areas alone) is the baseline: the difference between the two is
// what dragging and the layer triggers cost per frame.
//
// The pull is set to no force (zero gains), so that the bodies move the
// same in both levels and the physics does the same work; the dragging code
// runs in full every step all the same.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "mechanisms/ChainControl.h"
#include "mechanisms/ChainDraggingController.h"
#include "mechanisms/ForceFieldController.h"
#include "mechanisms/RemoteDraggable.h"
#include "player/CameraController.h"
#include "utils/LayerTrigger2D.h"

using namespace engine;

namespace {

constexpr int kBodies = 200;
constexpr int kTriggers = 50;
constexpr float kStep = 0.02f;

void BuildLevel(Engine& engine, bool withMechanisms, long long& triggerEvents) {
    SceneObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().orthographicSize = 12;
    cameraObject.AddComponent<CameraController>();

    // A closed box of 40 x 20 with elastic walls, so the bodies keep moving.
    auto wall = [&](Vector2 at, Vector2 size) {
        SceneObject& object = engine.CreateObject("Wall");
        object.GetTransform().SetPosition({at.x, at.y, 0});
        object.AddComponent<BoxCollider2D>().SetSize(size);
    };
    wall({0, -10.5f}, {42, 1});
    wall({0, 10.5f}, {42, 1});
    wall({-20.5f, 0}, {1, 22});
    wall({20.5f, 0}, {1, 22});

    for (int i = 0; i < kTriggers; ++i) {
        SceneObject& object = engine.CreateObject("Plate" + std::to_string(i));
        object.GetTransform().SetPosition({-18 + static_cast<float>(i % 10) * 4, -8 + static_cast<float>(i / 10) * 4, 0});
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize({2, 2});
        box.SetTrigger(true);
        if (!withMechanisms) continue;
        auto& trigger = object.AddComponent<LayerTrigger2D>();
        trigger.triggerLayer = 1u << 5;
        for (auto kind : {TriggerEventType::Enter, TriggerEventType::Stay, TriggerEventType::Exit}) {
            TriggerEventEntrance entry;
            entry.eventType = kind;
            entry.entryEvent.AddListener([&triggerEvents](Collider2D*) { ++triggerEvents; });
            trigger.events.push_back(entry);
        }
    }

    std::vector<SceneObject*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        SceneObject& object = engine.CreateObject("Crate" + std::to_string(i));
        object.SetLayer(5);
        object.GetTransform().SetPosition({-19 + static_cast<float>(i % 20) * 2, -9 + static_cast<float>(i / 20) * 2, 0});
        auto& body = object.AddComponent<RigidBody2D>();
        body.SetGravityScale(0);
        body.SetAngularDrag(0);
        body.SetSleepMode(BodySleep::Never);
        body.SetVelocity({(i % 3) - 1.0f + 0.5f, ((i / 3) % 3) - 1.0f + 0.3f});
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize({0.8f, 0.8f});
        box.SetBounciness(1);
        box.SetFriction(0);
        bodies.push_back(&object);
    }
    if (!withMechanisms) return;

    SceneObject& field = engine.CreateObject("Field");
    field.SetActive(false);  // the buffer is made when the component is created
    auto& controller = field.AddComponent<ForceFieldController>();
    controller.radius = 30;
    controller.overlapCheckBufferSize = 512;
    controller.interactLayers = 1u << 5;
    controller.inControl = true;
    field.SetActive(true);

    SceneObject& chain = engine.CreateObject("Chain");
    SceneObject& mouth = engine.CreateObject("Mouth", &chain);
    mouth.AddComponent<RigidBody2D>().SetBodyType(BodyType2D::Kinematic);
    auto& chainControl = chain.AddComponent<ChainControl>();
    chainControl.lastchain = mouth.FindComponent<RigidBody2D>()->SelfRef<RigidBody2D>();
    chain.AddComponent<ChainDraggingController>().chainControlRef = chainControl.SelfRef<ChainControl>();

    for (SceneObject* object : bodies) {
        auto& draggable = object->AddComponent<RemoteDraggable>();
        draggable.forceFactorP = 0;
        draggable.forceFactorD = 0;
    }
}

// Presses and moves the pointer, then starts a drag on every body.
void StartDrags(Engine& engine) {
    const Camera& camera = *CameraController::Instance->MainCamera();
    PointerInput& pointer = engine.Service<PointerInput>();
    pointer.Press(camera.WorldToScreen({0, 0, 0}).XY());
    engine.RunFrame(kStep);
    pointer.Move(camera.WorldToScreen({0, 5, 0}).XY());
    engine.RunFrame(kStep);
    for (RemoteDraggable* draggable : engine.FindAllInScenes<RemoteDraggable>()) {
        PointerEvent event;
        event.position = camera.WorldToScreen(draggable->GetTransform().Position()).XY();
        event.hitObject = draggable->Object().SelfRef();
        draggable->StartDragging(event);
    }
}

void RunLevel(benchmark::State& state, bool withMechanisms) {
    // Keeps the 200 "Start Drag" lines out of the report.
    const int quiet = Log::AddSink([](LogLevel, const std::string&) {});
    Engine engine;
    long long triggerEvents = 0;
    BuildLevel(engine, withMechanisms, triggerEvents);
    for (int i = 0; i < 5; ++i) engine.RunFrame(kStep);
    if (withMechanisms) StartDrags(engine);
    const auto draggables = engine.FindAllInScenes<RemoteDraggable>();
    for (int i = 0; i < 50; ++i) engine.RunFrame(kStep);
    triggerEvents = 0;
    for (auto _ : state) engine.RunFrame(kStep);

    int dragging = 0;
    for (const RemoteDraggable* draggable : draggables) dragging += draggable->IsDragging() ? 1 : 0;
    state.counters["dragging"] = dragging;
    state.counters["triggerEventsPerFrame"] =
        static_cast<double>(triggerEvents) / static_cast<double>(state.iterations());
    Log::RemoveSink(quiet);
}

// The bodies and trigger areas alone: the physics step and its contacts.
void DragLevelPhysicsOnly(benchmark::State& state) { RunLevel(state, false); }
// The same with 200 dragged bodies in a field, the chain and 50 layer triggers.
void DragLevelWithMechanisms(benchmark::State& state) { RunLevel(state, true); }

BENCHMARK(DragLevelPhysicsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragLevelWithMechanisms)->Unit(benchmark::kMicrosecond);

}  // namespace
