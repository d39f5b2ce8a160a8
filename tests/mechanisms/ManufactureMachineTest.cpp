// The machine takes one object at a time, pulls it in, consumes it and
// offers its product downstream after the production time.
#include <gtest/gtest.h>

#include "engine/content/ObjectTemplate.h"
#include "mechanisms/Conveyer.h"
#include "mechanisms/ManufactureMachine.h"
#include "tests/mechanisms/MechanismTestSupport.h"
#include "tests/support/TempDataFolder.h"

namespace {

using mechanismtest::Log;
using mechanismtest::RunFrames;
using mechanismtest::TestReceiver;

// Runs a machine through frames of 1/60 s against a downstream that is a scripted tray, a real
// belt or a plain object. The fixture writes the product template to a temporary folder, wires the
// machine while its object is inactive and then activates it. A test offers an ore through
// Receive, lets frames pass and reads the outcome from the log, from IsProducing and from whether
// references and names still resolve. The frame counts follow from 0.5 s of pull, 30 frames, and 1
// s of production, 60 frames, so changing either time means new counts.
class ManufactureMachineTest : public ::testing::Test {
protected:
    ManufactureMachineTest() : engine(folder.Config()) {}

    // Pulls objects to (2, 0) in 0.5 s and makes a "Gear" 1 s later.
    ManufactureMachine& Machine(engine::SceneObject& downstream) {
        // Written before Load, because the library looks templates up in the folder whose Config
        // built the engine.
        folder.Write("templates/Gear.json", R"({"name": "Gear"})");
        auto gear = engine.Service<engine::TemplateLibrary>().Load("Gear");
        EXPECT_TRUE(gear) << gear.Message();
        engine::SceneObject& object = engine.CreateObject("Machine");
        // The fields are set while the object is inactive, so activation finds the machine fully
        // wired.
        object.SetActive(false);
        engine::SceneObject& intake = engine.CreateObject("Intake", &object);
        intake.GetTransform().SetPosition({2, 0, 0});
        auto& machine = object.AddComponent<ManufactureMachine>();
        machine.productTemplate = gear ? *gear : nullptr;
        machine.objectTaker = downstream.SelfRef();
        machine.receivingPoint = intake.TransformRef();
        machine.acceptObjectName = "Ore";
        object.SetActive(true);
        return machine;
    }
    TestReceiver& Receiver() {
        auto& receiver = engine.CreateObject("Tray").AddComponent<TestReceiver>();
        receiver.log = &log;
        return receiver;
    }
    engine::Ref<engine::SceneObject> Ore(const std::string& name = "Ore") { return engine.CreateObject(name).SelfRef(); }

    // Declared before the engine, because members are built in this order and the constructor
    // passes folder.Config() on. The folder also outlives the engine on teardown.
    testsupport::TempDataFolder folder;
    engine::Engine engine;
    Log log;
};

TEST_F(ManufactureMachineTest, AnObjectIsPulledInConsumedAndAProductDelivered) {
    TestReceiver& tray = Receiver();
    ManufactureMachine& machine = Machine(tray.Object());
    engine::Ref<engine::SceneObject> ore = Ore();
    ASSERT_TRUE(machine.Receivable(ore));
    ASSERT_TRUE(machine.Receive(ore));
    EXPECT_TRUE(machine.IsProducing());

    // A second object while busy is refused both ways.
    EXPECT_FALSE(machine.Receivable(Ore()));
    EXPECT_FALSE(machine.Receive(Ore()));

    RunFrames(engine, 31);  // the pull, 0.5 s, and the destruction
    EXPECT_FALSE(ore);
    EXPECT_TRUE(machine.IsProducing());
    EXPECT_TRUE(log.empty());
    // 31 + 60 = 91 frames make 1.517 s, just past the 1.5 s that pull and production take
    // together.
    RunFrames(engine, 60);  // 1 s of production
    EXPECT_EQ(log, (Log{"receive:Gear"}));
    EXPECT_FALSE(machine.IsProducing());
    ASSERT_EQ(tray.received.size(), 1u);
    EXPECT_TRUE(machine.Receivable(Ore()));
}

TEST_F(ManufactureMachineTest, OnlyTheExactNameIsTaken) {
    struct Case {
        const char* name;
        bool taken;
    };
    // A longer name, another case and a prefix: a comparison by prefix or without regard to case
    // would take one of the last three.
    const Case cases[] = {{"Ore", true}, {"Ore2", false}, {"ore", false}, {"Or", false}};
    TestReceiver& tray = Receiver();
    for (const Case& c : cases) {
        ManufactureMachine& machine = Machine(tray.Object());
        engine::Ref<engine::SceneObject> offered = Ore(c.name);
        // Receivable does not look at the name.
        EXPECT_TRUE(machine.Receivable(offered)) << c.name;
        EXPECT_EQ(machine.Receive(offered), c.taken) << c.name;
        EXPECT_EQ(machine.IsProducing(), c.taken) << c.name;
        // A machine that took its ore stays busy, so the next case needs a new one. The frame
        // after Destroy gives the removal time to complete.
        machine.Object().Destroy();
        engine.RunFrame(mechanismtest::kFrame);
    }
}

TEST_F(ManufactureMachineTest, MachinesWithoutADownstreamThatTakesRefuse) {
    TestReceiver& tray = Receiver();
    tray.accept = false;
    ManufactureMachine& machine = Machine(tray.Object());
    EXPECT_FALSE(machine.Receive(Ore()));
    ManufactureMachine& alone = Machine(engine.CreateObject("Nothing"));
    EXPECT_FALSE(alone.Receivable(Ore()));
    // An empty reference is receivable even without a downstream, so a true answer does not
    // promise that an object would be taken.
    EXPECT_TRUE(alone.Receivable({}));
    machine.SetEnabled(false);
    // The tray takes again, so the refusal below can come only from the machine being disabled.
    tray.accept = true;
    EXPECT_FALSE(machine.Receive(Ore()));
}

TEST_F(ManufactureMachineTest, AProductTheDownstreamBeltCannotTakeIsDestroyed) {
    engine::SceneObject& beltObject = engine.CreateObject("Belt");
    beltObject.SetActive(false);
    engine::SceneObject& station = engine.CreateObject("S0", &beltObject);
    auto& belt = beltObject.AddComponent<Conveyer>();
    belt.path = {station.TransformRef()};
    belt.autoPush = true;
    // 100 s is far beyond the 95 frames run here, about 1.6 s, so the blocker stays at the only
    // station.
    belt.autoPushInterval = 100;
    beltObject.SetActive(true);

    // The belt had room when the ore came; it is full when the gear is made.
    ManufactureMachine& machine = Machine(beltObject);
    ASSERT_TRUE(machine.Receive(Ore()));
    ASSERT_TRUE(belt.Receive(engine.CreateObject("Blocker").SelfRef()));
    RunFrames(engine, 95);
    EXPECT_FALSE(machine.IsProducing());
    EXPECT_EQ(engine.FindObject("Gear"), nullptr);
    EXPECT_EQ(belt.ObjectAt(0)->Name(), "Blocker");
}

TEST_F(ManufactureMachineTest, WhatIsPendingEndsWithTheMachine) {
    TestReceiver& tray = Receiver();
    ManufactureMachine& machine = Machine(tray.Object());
    ASSERT_TRUE(machine.Receive(Ore()));
    // 40 frames are 0.67 s: the pull is over and production is under way. The 90 frames after the
    // destruction would have covered the remaining 0.83 s.
    RunFrames(engine, 40);
    machine.Object().Destroy();
    RunFrames(engine, 90);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine.FindObject("Gear"), nullptr);
}

TEST_F(ManufactureMachineTest, AnObjectGoneDuringThePullIsConsumedAllTheSame) {
    TestReceiver& tray = Receiver();
    ManufactureMachine& machine = Machine(tray.Object());
    engine::Ref<engine::SceneObject> ore = Ore();
    ASSERT_TRUE(machine.Receive(ore));
    // 10 frames are 0.17 s, a third of the pull. With 90 more the total is 1.67 s, past the 1.5 s
    // at which the gear is due.
    RunFrames(engine, 10);
    ore->Destroy();
    RunFrames(engine, 90);
    EXPECT_EQ(log, (Log{"receive:Gear"}));
    EXPECT_FALSE(machine.IsProducing());
}

}  // namespace
