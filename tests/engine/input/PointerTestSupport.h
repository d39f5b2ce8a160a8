/*
 * Lets a test send pointer input to small scenes and compare what the handlers received as plain
 * text. The fixture builds an engine with a fixed screen and camera and hands out boxes and
 * recorders. A recorder added through the fixture writes to the fixture's shared list of lines, so
 * the order of events across several receivers can be checked. Input queued on the pointer service
 * reaches the recorders when Frame() runs.
 */
#pragma once
// Receivers for the pointer tests: components that write down each pointer
// event they take, with the event's hit object, and a UI element of a
// given screen rectangle and order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/IScreenPointerTarget.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/BoxCollider2D.h"

namespace pointertest {

using Lines = std::vector<std::string>;

// Common base of the receivers. It implements no handler interface itself, so a derived class
// takes exactly the events whose interfaces it lists.
class Recorder : public engine::Component {
public:
    std::string label;
    // Shared by all recorders of a fixture and not owned. While it is null, events are still
    // stored but no line is written.
    Lines* lines = nullptr;
    std::vector<engine::PointerEvent> events;

protected:
    // Keeps a copy of the event for checks of its numbers and adds a line such as "door Tapped on
    // Handle". The part from " on " is left out when the event has no live hit object.
    void Write(const char* what, const engine::PointerEvent& event) {
        events.push_back(event);
        engine::SceneObject* hit = event.hitObject.Get();
        if (lines) lines->push_back(label + " " + what + (hit ? " on " + hit->Name() : std::string()));
    }
};

class Tappable : public Recorder, public engine::IPointerTapHandler {
public:
    void OnPointerTapped(const engine::PointerEvent& event) override { Write("Tapped", event); }
};

class Pressable : public Recorder, public engine::IPointerPressHandler, public engine::IPointerReleaseHandler {
public:
    void OnPointerPressed(const engine::PointerEvent& event) override { Write("Pressed", event); }
    void OnPointerReleased(const engine::PointerEvent& event) override { Write("Released", event); }
};

// Takes no press or tap, so a tap handler elsewhere in the same gesture can keep its tap.
class Draggable : public Recorder,
                  public engine::IDragStartHandler,
                  public engine::IDragMoveHandler,
                  public engine::IDragEndHandler {
public:
    void OnDragStarted(const engine::PointerEvent& event) override { Write("DragStarted", event); }
    void OnDragMoved(const engine::PointerEvent& event) override { Write("DragMoved", event); }
    void OnDragEnded(const engine::PointerEvent& event) override { Write("DragEnded", event); }
};

class Everything : public Recorder,
                   public engine::IPointerPressHandler,
                   public engine::IPointerReleaseHandler,
                   public engine::IPointerTapHandler,
                   public engine::IDragStartHandler,
                   public engine::IDragMoveHandler,
                   public engine::IDragEndHandler {
public:
    void OnPointerPressed(const engine::PointerEvent& event) override { Write("Pressed", event); }
    void OnPointerReleased(const engine::PointerEvent& event) override { Write("Released", event); }
    void OnPointerTapped(const engine::PointerEvent& event) override { Write("Tapped", event); }
    void OnDragStarted(const engine::PointerEvent& event) override { Write("DragStarted", event); }
    void OnDragMoved(const engine::PointerEvent& event) override { Write("DragMoved", event); }
    void OnDragEnded(const engine::PointerEvent& event) override { Write("DragEnded", event); }
};

// A UI element; give it handlers by adding recorders to its object.
class Panel : public engine::Component, public engine::IScreenPointerTarget {
public:
    // In screen pixels as x, y, width and height: {400, 200, 200, 100} reaches from (400, 200) to
    // (600, 300).
    engine::Rect rect;
    int order = 0;
    engine::Rect ScreenRect() const override { return rect; }
    int ScreenOrder() const override { return order; }
};

// 1000 x 500 pixels showing 20 x 10 world units around the origin:
// 50 pixels per unit, the world origin at pixel (500, 250).
class PointerFixture : public ::testing::Test {
protected:
    PointerFixture() {
        engine.Service<engine::Screen>().SetSize({1000, 500});
        engine::SceneObject& cameraObject = engine.CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<engine::Camera>();
    }
    // Inverse of the camera's view at its starting place. It does not follow the camera, so after
    // a camera move the result stands for another world point.
    static engine::Vector2 ScreenOf(engine::Vector2 world) { return {500 + world.x * 50, 250 + world.y * 50}; }
    // The position is the box's centre, and z decides which of several boxes is in front.
    engine::SceneObject& Box(const std::string& name, engine::Vector2 at, float z, engine::Vector2 size = {1, 1}) {
        engine::SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition({at.x, at.y, z});
        object.AddComponent<engine::BoxCollider2D>().SetSize(size);
        return object;
    }
    template <class T>
    T& Add(engine::SceneObject& object, const std::string& label) {
        T& recorder = object.AddComponent<T>();
        recorder.label = label;
        recorder.lines = &lines;
        return recorder;
    }
    // Runs one sixtieth of a second, including the step that delivers queued input.
    void Frame() { engine.RunFrame(1.0f / 60); }
    engine::Engine engine;
    // Must stay below engine: members are initialised in order of declaration, and this one asks
    // the engine for its service.
    engine::PointerInput& pointer = engine.Service<engine::PointerInput>();
    Lines lines;
};

}  // namespace pointertest
