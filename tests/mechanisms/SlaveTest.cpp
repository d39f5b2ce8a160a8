// A slave operates the switches that overlap it at its interval, each once
// per tick however many trigger contacts join them.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "interaction/InteractableWithRequiredPosition.h"
#include "mechanisms/Slave.h"
#include "mechanisms/SwitchTrigger.h"
#include "tests/mechanisms/MechanismTestSupport.h"

namespace {

using mechanismtest::Log;
using mechanismtest::RunFrames;

class SlaveTest : public ::testing::Test {
protected:
    // A switch at (x, 0) whose operation is logged as "<name>".
    void Switch(const std::string& name, float x, bool withSwitch = true) {
        engine::SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition({x, 0, 0});
        object.AddComponent<engine::BoxCollider2D>();
        auto& interactable = object.AddComponent<InteractableWithRequiredPosition>();
        interactable.onInteractedSuccess.AddListener([this, name] { log.push_back(name); });
        if (withSwitch) object.AddComponent<SwitchTrigger>();
    }
    // A moving slave at (x, 0) with two trigger circles side by side.
    Slave& MakeSlave(float x, float interval) {
        engine::SceneObject& object = engine.CreateObject("Slave");
        object.SetActive(false);
        object.GetTransform().SetPosition({x, 0, 0});
        auto& body = object.AddComponent<engine::RigidBody2D>();
        body.SetGravityScale(0);
        for (float offset : {-0.2f, 0.2f}) {
            auto& circle = object.AddComponent<engine::CircleCollider2D>();
            circle.SetRadius(0.3f);
            circle.SetOffset({offset, 0});
            circle.SetTrigger(true);
        }
        auto& slave = object.AddComponent<Slave>();
        slave.interactSwitchInterval = interval;
        object.SetActive(true);
        return slave;
    }

    engine::Engine engine;
    Log log;
};

TEST_F(SlaveTest, OverlappingSwitchesAreOperatedOncePerTickInTheOrderEntered) {
    Switch("Left", 0);
    Switch("Right", 0.9f);
    Slave& slave = MakeSlave(0.45f, 2);
    RunFrames(engine, 5);
    // Two circles on each switch: still one entry each.
    EXPECT_EQ(slave.SwitchCount(), 2);
    EXPECT_TRUE(log.empty());

    RunFrames(engine, 120);
    EXPECT_EQ(log, (Log{"Left", "Right"}));
    RunFrames(engine, 120);
    EXPECT_EQ(log, (Log{"Left", "Right", "Left", "Right"}));
}

TEST_F(SlaveTest, ASwitchLeavesWhenItsLastContactEnds) {
    Switch("Lever", 0);
    Slave& slave = MakeSlave(0, 0.5f);
    RunFrames(engine, 3);
    ASSERT_EQ(slave.SwitchCount(), 1);

    // One circle leaves the lever, one still overlaps it: it stays listed.
    slave.GetTransform().SetPosition({0.75f, 0, 0});
    RunFrames(engine, 3);
    EXPECT_EQ(slave.SwitchCount(), 1);
    slave.GetTransform().SetPosition({5, 0, 0});
    RunFrames(engine, 3);
    EXPECT_EQ(slave.SwitchCount(), 0);
    log.clear();
    RunFrames(engine, 60);
    EXPECT_TRUE(log.empty());
}

TEST_F(SlaveTest, InteractablesWithoutASwitchAndAStoppedSlaveAreLeftAlone) {
    Switch("Door", 0, false);
    Slave& slave = MakeSlave(0, 0.5f);
    RunFrames(engine, 3);
    EXPECT_EQ(slave.SwitchCount(), 0);

    Switch("Lever", 0);
    RunFrames(engine, 3);
    ASSERT_EQ(slave.SwitchCount(), 1);
    slave.StopInteraction();
    RunFrames(engine, 60);
    EXPECT_TRUE(log.empty());
    slave.StartInteracting();
    RunFrames(engine, 31);
    EXPECT_EQ(log, (Log{"Lever"}));
}

}  // namespace
