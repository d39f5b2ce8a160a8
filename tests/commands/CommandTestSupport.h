#pragma once
// The walk scene of the player tests plus the objects a cutscene test adds,
// and a command component whose steps record what they did, so that a test
// reads the order of steps, events and cancellations from one list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/CommandResult.h"
#include "commands/CommandSequence.h"
#include "engine/object/SceneObject.h"
#include "tests/player/PlayerTestSupport.h"

namespace commandtest {

inline std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

}  // namespace commandtest

class TestCommands : public engine::Component {
    TQ_REFLECT(TestCommands)
public:
    // Done at once.
    CommandResultPtr Mark(std::string label) {
        commandtest::Steps().push_back(label);
        return CommandResult::CreateDone();
    }
    // Done after `second`; its Stop is recorded.
    CommandResultPtr Hold(std::string label, float second) {
        commandtest::Steps().push_back(label);
        CommandResultPtr result = CommandResult::CreateWaitFor(second);
        result->Stop = [label] { commandtest::Steps().push_back("stop " + label); };
        return result;
    }
    // A designer-event target that records too.
    void Note(std::string label) { commandtest::Steps().push_back("event " + label); }
    // Not a command: gives no result.
    void Plain() { commandtest::Steps().push_back("plain"); }
};

namespace commandtest {

// A step of a sequence as the scene file writes it.
inline std::string Step(const std::string& operation, const std::string& arguments, const std::string& event = "",
                        const std::string& target = "Commands") {
    std::string step = R"({"command": {"target": )" + (target.empty() ? "null" : "\"" + target + "\"") +
                       R"(, "operation": ")" + operation + R"(", "arguments": [)" + arguments + "]}";
    if (!event.empty())
        step += R"(, "commandEvent": [{"target": "Commands", "component": "TestCommands", "operation": "Note", "argument": ")" +
                event + R"("}])";
    return step + "}";
}

inline std::string Sequence(const std::string& name, const std::vector<std::string>& steps) {
    std::string list;
    for (const std::string& step : steps) list += (list.empty() ? "" : ", ") + step;
    return R"({"name": ")" + name + R"(", "components": [{"type": "CommandSequence", "commands": [)" + list + "]}]}";
}

class CommandTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Steps().clear();
    }
    // The walk scene with a "Commands" object (the test's and the library's
    // command components) and `more` objects.
    void Start(const std::string& more) {
        StartLevel(R"({"name": "Commands", "components": [{"type": "TestCommands"}, {"type": "CommandCommon"},
                     {"type": "CommandAnimator"}, {"type": "PlayerCommands"}]})" +
                   (more.empty() ? "" : ",\n" + more));
    }
    engine::SceneObject& Find(const std::string& name) const {
        engine::SceneObject* object = engine.FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    template <class T>
    T& Get(const std::string& name) const {
        T* component = Find(name).FindComponent<T>();
        EXPECT_NE(component, nullptr) << name;
        return *component;
    }
    CommandSequence& Seq(const std::string& name) const { return Get<CommandSequence>(name); }
    engine::Vector3 PositionOf(const std::string& name) const { return Find(name).GetTransform().Position(); }
};

}  // namespace commandtest
