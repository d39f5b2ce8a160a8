// MessageOnStart: on its first frame, a by-name call to every component of
// the target that has the operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "game/MessageOnStart.h"

namespace {
// Probes on scene objects append their object's name to one static list, so a test can tell which
// object was called and how many times. Each test builds its objects, attaches a sender through
// the fixture and then steps the engine by hand, because the call goes out in a frame and not at
// creation. The list outlives the engine of a single test, so the fixture empties it before each
// one.
std::vector<std::string>& Received() {
    static std::vector<std::string> received;
    return received;
}
}  // namespace

class StartMessageProbe : public engine::Component {
    TQ_REFLECT(StartMessageProbe)
public:
    void Ring() { Received().push_back(Object().Name()); }
};

// The registered string is what a sender's message has to match.
TQ_REGISTER_COMPONENT(StartMessageProbe, engine::Component) { type.Operation("Ring", &StartMessageProbe::Ring); }

namespace {

class MessageOnStartTest : public ::testing::Test {
protected:
    void SetUp() override { Received().clear(); }

    MessageOnStart& AddSender(engine::SceneObject& on, engine::SceneObject* target, std::string message) {
        auto& sender = on.AddComponent<MessageOnStart>();
        // With a null target the sender's own field stays untouched, which sets up the
        // empty-target case.
        if (target) sender.target = target->SelfRef();
        sender.message = std::move(message);
        return sender;
    }

    engine::Engine engine;
};

TEST_F(MessageOnStartTest, CallsTheOperationOnEveryComponentOfTheTargetOnTheFirstFrame) {
    engine::SceneObject& bell = engine.CreateObject("Bell");
    bell.AddComponent<StartMessageProbe>();
    bell.AddComponent<StartMessageProbe>();
    engine::SceneObject& sender = engine.CreateObject("Sender");
    AddSender(sender, &bell, "Ring");

    EXPECT_TRUE(Received().empty());  // not when created
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Received(), (std::vector<std::string>{"Bell", "Bell"}));
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Received().size(), 2u);  // once only
}

TEST_F(MessageOnStartTest, AnEmptyTargetIsTheOwnObject) {
    engine::SceneObject& self = engine.CreateObject("Self");
    self.AddComponent<StartMessageProbe>();
    MessageOnStart& sender = AddSender(self, nullptr, "Ring");
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Received(), (std::vector<std::string>{"Self"}));
    // The sender has stored its own object in the field, not merely fallen back to it for the
    // call.
    EXPECT_EQ(sender.target.Get(), &self);
}

TEST_F(MessageOnStartTest, EmptyMessagesAndUnknownOperationsDoNothingAndReportNothing) {
    engine::LogCapture log;
    engine::SceneObject& bell = engine.CreateObject("Bell");
    bell.AddComponent<StartMessageProbe>();
    // Both senders sit beside a probe that does have Ring, so an empty list means neither message
    // reached it.
    AddSender(bell, &bell, "");
    AddSender(bell, &bell, "NoSuchOperation");
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
