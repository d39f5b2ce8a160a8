#pragma once
// Shared fixtures of the engine tests that build objects: a temporary data folder made of
// strings, and a component that records its lifecycle calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/object/DesignerEvent.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TempDataFolder.h"

namespace objecttest {

using TempDataFolder = testsupport::TempDataFolder;

// Every hook call as "<name>.<Hook>" in one list shared by all recorders.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The label the next TestRecorder takes, so that its creation steps are named.
inline std::string& PendingLabel() {
    static std::string label;
    return label;
}

}  // namespace objecttest

class TestRecorder : public engine::Component {
    TQ_REFLECT(TestRecorder)
public:
    TestRecorder() : label(std::exchange(objecttest::PendingLabel(), std::string())) {}
    std::string label;
    int count = 0;
    float speed = 1.5f;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<TestRecorder> peer;
    std::vector<int> numbers;
    engine::LayerMask layers;
    engine::DesignerEvent<> onPoked;
    engine::DesignerEvent<int> onCounted;

    void Poke() { onPoked.Invoke(); }
    void AddCount(int amount) { count += amount; onCounted.Invoke(count); }
    int Twice(int value) const { return value * 2; }
    void SetLabel(std::string value) { label = std::move(value); }
    int Count() const { return count; }
    void Befriend(engine::Ref<TestRecorder> other) { peer = other; }
    void Repeat(std::string text, int times) {
        label.clear();
        for (int i = 0; i < times; ++i) label += text;
    }

    // Called from a hook of this recorder, if set.
    std::function<void(TestRecorder&, const char* hook)> onHook;

protected:
    void Record(const char* hook) {
        objecttest::Calls().push_back(label + "." + hook);
        if (onHook) onHook(*this, hook);
    }
    void OnCreated() override { Record("Created"); }
    void OnEnabled() override { Record("Enabled"); }
    void OnFirstFrame() override { Record("FirstFrame"); }
    void OnFrame() override { Record("Frame"); }
    void OnAfterFrame() override { Record("AfterFrame"); }
    void OnDisabled() override { Record("Disabled"); }
    void OnDestroyed() override { Record("Destroyed"); }
};
