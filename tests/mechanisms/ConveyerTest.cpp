// Station conveyors and what feeds and ends them: pushes with takers that
// accept or refuse, with and without autoPush; objects picked up off the
// belt; end containers; producers.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ObjectTemplate.h"
#include "interaction/PickableOnHand.h"
#include "mechanisms/Conveyer.h"
#include "mechanisms/ConveyerEndContainer.h"
#include "mechanisms/ConveyerObjectProducer.h"
#include "mechanisms/ConveyorItem.h"
#include "tests/mechanisms/MechanismTestSupport.h"
#include "tests/support/TempDataFolder.h"

namespace {

using mechanismtest::kFrame;
using mechanismtest::Log;
using mechanismtest::TestReceiver;

// Runs belts, end containers and producers in a real engine and reads the results from a shared
// log and from the belt's stations written as text. SetUp makes the receiver first, since Belt
// wires it in as the taker; its accept flag decides whether an end object leaves the belt. Frames
// last 1/60 second, so frame counts in the tests stand for set times. The two fixtures derived
// from this one reuse the engine, the log and Item for containers and producers.
class ConveyerTest : public ::testing::Test {
protected:
    ConveyerTest() : engine(folder.Config()) {}

    // A belt with stations at x = 0, 1, 2 (y = 0) and a drop point at
    // (-1, 0), handing on to a test receiver.
    Conveyer& Belt(bool autoPush, int stations = 3) {
        engine::SceneObject& object = engine.CreateObject("Belt");
        // The object stays inactive until the fields are filled in, so the belt first becomes
        // active with its path, taker and autoPush already set.
        object.SetActive(false);
        auto& belt = object.AddComponent<Conveyer>();
        for (int i = 0; i < stations; ++i) {
            engine::SceneObject& station = engine.CreateObject("S" + std::to_string(i), &object);
            station.GetTransform().SetPosition({float(i), 0, 0});
            belt.path.push_back(station.TransformRef());
        }
        engine::SceneObject& drop = engine.CreateObject("Drop", &object);
        drop.GetTransform().SetPosition({-1, 0, 0});
        belt.startDropPoint = drop.TransformRef();
        belt.objectTaker = taker->Object().SelfRef();
        belt.autoPush = autoPush;
        belt.moveTimeInterval = 0.25f;
        // Logged when the end object is offered, before the taker writes its own "receive:" or
        // "refuse:" entry.
        belt.onObjectEnd.Add([this](engine::Ref<engine::SceneObject> end) { log.push_back("end:" + end->Name()); });
        object.SetActive(true);
        return belt;
    }
    // "B - A" on a manual belt: filled as an automatic one, whose refused
    // end object stays while the rest goes on.
    void Fill(Conveyer& belt) {
        // Needs an empty belt of three stations. Step by step: "A - -", "- A -", "- - A", and then
        // A is refused and stays while B enters, giving "B - A". A manual belt would refuse that
        // last push, which is why autoPush is on for the filling.
        taker->accept = false;
        belt.autoPush = true;
        belt.Push(Item("A"));
        belt.Push({});
        belt.Push({});
        belt.Push(Item("B"));
        // A failed ASSERT returns from Fill only; the calling test carries on.
        ASSERT_EQ(Stations(belt), "B - A");
        belt.autoPush = false;
        taker->accept = true;
        // The filling logs a refusal of A, which must not show up in the test's own expectations.
        log.clear();
    }
    engine::Ref<engine::SceneObject> Item(const std::string& name) {
        return engine.CreateObject(name).SelfRef();
    }
    // Station by station, "-" for a free one.
    static std::string Stations(const Conveyer& belt) {
        std::string text;
        for (std::size_t i = 0; i < belt.StationCount(); ++i) {
            engine::Ref<engine::SceneObject> object = belt.ObjectAt(i);
            text += (i ? " " : "") + (object ? object->Name() : std::string("-"));
        }
        return text;
    }
    void SetUp() override {
        engine::SceneObject& object = engine.CreateObject("Taker");
        taker = &object.AddComponent<TestReceiver>();
        taker->log = &log;
    }

    testsupport::TempDataFolder folder;
    engine::Engine engine;
    TestReceiver* taker = nullptr;
    Log log;
};

TEST_F(ConveyerTest, APushHandsTheEndOnAdvancesAndTakesTheNewObjectIn) {
    Conveyer& belt = Belt(false);
    Fill(belt);

    // From "B - A": A goes to the taker, B moves from station 0 to 1, and C takes the freed
    // station 0.
    EXPECT_TRUE(belt.Push(Item("C")));
    EXPECT_EQ(Stations(belt), "C B -");
    EXPECT_EQ(log, (Log{"end:A", "receive:A"}));

    // The new object is placed at the drop point and slides to station 0;
    // B slides to station 1, linearly.
    engine::SceneObject& c = *belt.ObjectAt(0);
    engine::SceneObject& b = *belt.ObjectAt(1);
    EXPECT_FLOAT_EQ(c.GetTransform().Position().x, -1);
    // 15 frames are 0.25 seconds, exactly the belt's moveTimeInterval, so both slides have just
    // ended.
    mechanismtest::RunFrames(engine, 15);
    EXPECT_NEAR(c.GetTransform().Position().x, 0, 1e-5);
    EXPECT_NEAR(b.GetTransform().Position().x, 1, 1e-5);
    // The belt has put a ConveyorItem on the object it took in.
    EXPECT_NE(c.FindComponent<ConveyorItem>(), nullptr);
}

TEST_F(ConveyerTest, ARefusedEndObjectStopsAManualBelt) {
    Conveyer& belt = Belt(false);
    Fill(belt);
    taker->accept = false;

    // Receivable only asks: the log checked below holds a single offer and refusal, which come
    // from the Push.
    EXPECT_FALSE(belt.Receivable(Item("C")));
    EXPECT_FALSE(belt.Push(Item("C")));
    EXPECT_EQ(Stations(belt), "B - A");
    EXPECT_EQ(log, (Log{"end:A", "refuse:A"}));
}

TEST_F(ConveyerTest, AnAutomaticBeltKeepsARefusedEndObjectAndOffersItAtEveryTick) {
    taker->accept = false;
    Conveyer& belt = Belt(true);
    belt.autoPushInterval = 0.5f;
    // Filled by hand between the ticks.
    for (const char* name : {"A", "B", "C"}) {
        // Receive fills station 0 without waiting for a tick, so "late" is turned down until the
        // belt has moved on. The 30 frames are 0.5 seconds, one autoPushInterval: "A - -" becomes
        // "- A -", then "B A -" becomes "- B A", and finally C fills the belt.
        EXPECT_TRUE(belt.Receive(Item(name)));
        EXPECT_FALSE(belt.Receive(Item("late")));
        mechanismtest::RunFrames(engine, 30);
    }
    ASSERT_EQ(Stations(belt), "C B A");
    log.clear();

    // 60 frames cover two intervals of 0.5 seconds, hence two offers. With no free station,
    // nothing can move.
    mechanismtest::RunFrames(engine, 60);
    EXPECT_EQ(log, (Log{"end:A", "refuse:A", "end:A", "refuse:A"}));
    EXPECT_EQ(Stations(belt), "C B A");
    EXPECT_FALSE(belt.Receivable(Item("D")));

    // Switched off, it does not push; on again, it does.
    log.clear();
    belt.SetEnabled(false);
    mechanismtest::RunFrames(engine, 60);
    EXPECT_TRUE(log.empty());
    belt.SetEnabled(true);
    mechanismtest::RunFrames(engine, 30);
    EXPECT_EQ(log, (Log{"end:A", "refuse:A"}));
}

TEST_F(ConveyerTest, AnAutomaticBeltAdvancesTheRestPastARefusedEnd) {
    taker->accept = false;
    Conveyer& belt = Belt(true);
    belt.autoPushInterval = 100;  // one push, at once
    belt.Receive(Item("A"));
    belt.Push({});
    belt.Push({});
    belt.Receive(Item("B"));
    ASSERT_EQ(Stations(belt), "B - A");
    // The refused A stays at the end and B moves up behind it. The push still counts as done,
    // because there was no new object to place.
    EXPECT_TRUE(belt.Push({}));
    EXPECT_EQ(Stations(belt), "- B A");
}

TEST_F(ConveyerTest, PushAndReceiveResults) {
    struct Case {
        const char* what;
        bool autoPush;
        int stations;
        bool firstTaken;  // a first object pushed in beforehand
        bool withObject;
        bool pushResult;
        bool receivable;
    };
    // The taker refuses in all cases. With one station, the first station is also the end, so a
    // refused object blocks the entry. An automatic belt still reports success for a push with no
    // object, but not for one with an object. Without stations and without an object the two
    // answers differ: Push fails, yet Receivable says yes.
    const Case cases[] = {
        {"no stations", false, 0, false, true, false, false},
        {"no stations, none", false, 0, false, false, false, true},
        {"first station stays occupied, none", true, 1, true, false, true, true},
        {"manual belt, free", false, 3, false, true, true, true},
        {"first station stays occupied", true, 1, true, true, false, false},
        {"manual belt, end refused", false, 1, true, true, false, false},
    };
    for (const Case& c : cases) {
        engine::SceneObject* old = engine.FindObject("Belt");
        if (old) old->Destroy();
        // Lets the destruction of the old belt take effect before another object named "Belt" is
        // made, so that the name leads to one belt only.
        engine.RunFrame(kFrame);
        taker->accept = false;
        Conveyer& belt = Belt(c.autoPush, c.stations);
        belt.autoPushInterval = 100;
        if (c.firstTaken) belt.Receive(Item("first"));
        engine::Ref<engine::SceneObject> offered = c.withObject ? Item("X") : engine::Ref<engine::SceneObject>{};
        // Asked before Push, because a push changes the stations the answer depends on.
        EXPECT_EQ(belt.Receivable(offered), c.receivable) << c.what;
        EXPECT_EQ(belt.Push(offered), c.pushResult) << c.what;
    }
}

TEST_F(ConveyerTest, PickingAnObjectOffTheBeltFreesItsStation) {
    Conveyer& belt = Belt(false);
    engine::SceneObject& crate = engine.CreateObject("Crate");
    auto& pickable = crate.AddComponent<PickableOnHand>();
    belt.Push(Item("A"));
    belt.Push(crate.SelfRef());
    ASSERT_EQ(Stations(belt), "Crate A -");

    // The pick-up's onPicked (the player is not needed for it).
    pickable.onPicked.Invoke();
    // Picking up frees the station at once and does not advance the belt: A stays where it was.
    EXPECT_EQ(Stations(belt), "- A -");
    // The station is free immediately, but the removal of the ConveyorItem component is checked
    // only after a frame.
    engine.RunFrame(kFrame);
    EXPECT_EQ(crate.FindComponent<ConveyorItem>(), nullptr);

    // Removing an object that is not on the belt changes nothing, as the next push shows: A moves
    // from station 1 to 2.
    belt.RemoveItem(Item("stranger"));
    belt.Push({});
    EXPECT_EQ(Stations(belt), "- - A");
}

class EndContainerTest : public ConveyerTest {
protected:
    // Each of the three events writes its own word to the log, so the tests can check both which
    // fired and in what order.
    ConveyerEndContainer& Container() {
        engine::SceneObject& object = engine.CreateObject("End");
        auto& end = object.AddComponent<ConveyerEndContainer>();
        end.onReceivedObject.AddListener([this] { log.push_back("received"); });
        end.onObjectDestroyed.AddListener([this] { log.push_back("destroyed"); });
        end.onObjectHandPicked.AddListener([this] { log.push_back("picked"); });
        return end;
    }
};

TEST_F(EndContainerTest, ADisabledOrInactiveContainerRefusesObjectsButNotNone) {
    ConveyerEndContainer& end = Container();
    end.SetEnabled(false);
    EXPECT_FALSE(end.Receivable(Item("A")));
    EXPECT_FALSE(end.Receive(Item("A")));
    EXPECT_TRUE(end.Receivable({}));
    end.SetEnabled(true);
    end.Object().SetActive(false);
    EXPECT_FALSE(end.Receive(Item("A")));
    // Passing no object succeeds even when the container is inactive, but it raises no received
    // event: the log at the end has one entry, for the last A.
    EXPECT_TRUE(end.Receive({}));
    end.Object().SetActive(true);
    EXPECT_TRUE(end.Receive(Item("A")));
    EXPECT_EQ(log, (Log{"received"}));
}

TEST_F(EndContainerTest, ASlidingObjectIsDestroyedWhenItArrives) {
    ConveyerEndContainer& end = Container();
    engine::SceneObject& point = engine.CreateObject("Tray");
    point.GetTransform().SetPosition({3, 1, 0});
    end.moveToTransform = point.TransformRef();
    end.moveToTime = 0.5f;
    end.doDestroy = true;
    engine::Ref<engine::SceneObject> gear = Item("Gear");

    ASSERT_TRUE(end.Receive(gear));
    EXPECT_EQ(log, (Log{"received"}));
    // 29 frames are about 0.483 seconds, just short of the 0.5 second slide. Two more bring it to
    // about 0.517, past the arrival.
    mechanismtest::RunFrames(engine, 29);
    EXPECT_TRUE(gear);
    mechanismtest::RunFrames(engine, 2);
    EXPECT_FALSE(gear);
    EXPECT_EQ(log, (Log{"received", "destroyed"}));
}

TEST_F(EndContainerTest, AReceivedObjectReportsItsPickUpAndItsDestruction) {
    ConveyerEndContainer& end = Container();
    engine::SceneObject& gear = engine.CreateObject("Gear");
    auto& pickable = gear.AddComponent<PickableOnHand>();
    ASSERT_TRUE(end.Receive(gear.SelfRef()));
    pickable.onPicked.Invoke();
    gear.Destroy();
    // The destruction is reported by the end of this frame; the container follows the object even
    // though doDestroy was not set here.
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"received", "picked", "destroyed"}));
}

class ProducerTest : public ConveyerTest {
protected:
    // Writes and loads the template first, then sets up the producer while its object is inactive,
    // so that it starts with the wanted count and interval. A failed load is reported by the
    // EXPECT and leaves a null template.
    ConveyerObjectProducer& Producer(engine::SceneObject& target, int start, float interval) {
        folder.Write("templates/Ore.json", R"({"name": "Ore"})");
        auto made = engine.Service<engine::TemplateLibrary>().Load("Ore");
        EXPECT_TRUE(made) << made.Message();
        engine::SceneObject& object = engine.CreateObject("Producer");
        object.SetActive(false);
        object.GetTransform().SetPosition({-3, 0, 0});
        auto& producer = object.AddComponent<ConveyerObjectProducer>();
        producer.objectTemplate = made ? *made : nullptr;
        producer.objectTaker = target.SelfRef();
        producer.startProducing = start;
        producer.autoProduceInterval = interval;
        object.SetActive(true);
        return producer;
    }
    int OreCount() {
        int count = 0;
        // Counts root objects only; an Ore placed under a parent would be missed.
        for (const auto& root : engine.ActiveScene().Roots()) count += root->Name() == "Ore" ? 1 : 0;
        return count;
    }
};

TEST_F(ProducerTest, ObjectsTheBeltRefusesAreDestroyed) {
    Conveyer& belt = Belt(true);
    belt.autoPushInterval = 100;
    // Three objects at the start and no periodic ones. The first takes station 0, the other two
    // find it occupied and are destroyed, so one Ore is left.
    Producer(belt.Object(), 3, -1);
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_EQ(Stations(belt), "Ore - -");
    EXPECT_EQ(OreCount(), 1);
}

TEST_F(ProducerTest, AutomaticProductionStartsOnePeriodAfterTheFirstFrame) {
    Producer(taker->Object(), 0, 0.5f);
    mechanismtest::RunFrames(engine, 30);
    EXPECT_TRUE(log.empty());
    // The runs add up to 61 frames. Counted from the first frame, the periods of 30 frames end at
    // frames 31 and 61, so two objects have arrived.
    mechanismtest::RunFrames(engine, 31);
    EXPECT_EQ(log, (Log{"receive:Ore", "receive:Ore"}));

    // Refused: destroyed at once.
    taker->accept = false;
    mechanismtest::RunFrames(engine, 31);
    EXPECT_EQ(log.back(), "refuse:Ore");
    // The two accepted earlier are still there; the refused third is not counted.
    EXPECT_EQ(OreCount(), 2);
}

}  // namespace
