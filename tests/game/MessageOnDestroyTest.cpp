// MessageOnDestroy: a by-name call to the target when the component's own
// object is destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/MessageOnDestroy.h"

namespace {
std::vector<std::string>& Received() {
    static std::vector<std::string> received;
    return received;
}
}  // namespace

class DestroyMessageProbe : public engine::Component {
    TQ_REFLECT(DestroyMessageProbe)
public:
    void OnObjectDestroyed() { Received().push_back(Object().Name()); }
};

TQ_REGISTER_COMPONENT(DestroyMessageProbe, engine::Component) {
    type.Operation("OnObjectDestroyed", &DestroyMessageProbe::OnObjectDestroyed);
}

namespace {

class MessageOnDestroyTest : public ::testing::Test {
protected:
    void SetUp() override { Received().clear(); }
    engine::Engine engine;
};

TEST_F(MessageOnDestroyTest, TellsTheTargetWhenItsObjectIsDestroyed) {
    engine::SceneObject& conveyor = engine.CreateObject("Conveyor");
    conveyor.AddComponent<DestroyMessageProbe>();
    engine::SceneObject& product = engine.CreateObject("Product");
    auto& sender = product.AddComponent<MessageOnDestroy>();
    sender.target = conveyor.SelfRef();
    sender.message = "OnObjectDestroyed";

    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(Received().empty());
    product.Destroy();
    EXPECT_TRUE(Received().empty());  // destruction takes effect at the end of the frame
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Received(), (std::vector<std::string>{"Conveyor"}));
}

TEST_F(MessageOnDestroyTest, AnEmptyTargetIsTheOwnObjectAndAnEmptyMessageSendsNothing) {
    engine::SceneObject& self = engine.CreateObject("Self");
    // One probe before the sender and one after: both still take the message,
    // whichever destroy step ran first.
    self.AddComponent<DestroyMessageProbe>();
    self.AddComponent<MessageOnDestroy>().message = "OnObjectDestroyed";
    self.AddComponent<DestroyMessageProbe>();
    engine::SceneObject& silent = engine.CreateObject("Silent");
    silent.AddComponent<DestroyMessageProbe>();
    silent.AddComponent<MessageOnDestroy>();

    self.Destroy();
    silent.Destroy();
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Received(), (std::vector<std::string>{"Self", "Self"}));
}

}  // namespace
