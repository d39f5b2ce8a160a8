// Layer triggers and collisions: contacts become designer events when the
// other object's layer is in the mask, it carries the required tag, and,
// one-way, it is not on the negative-y side of the component's object.
#include "utils/LayerTrigger2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RigidBody2D.h"
#include "utils/LayerCollision2D.h"

namespace {

// One frame of this length is meant to be one physics step; the distances in the tests are worked
// out with it.
constexpr float kStep = 0.02f;
constexpr int kCrateLayer = 5;

// Builds plates and crates directly in an empty engine, moves the crates through frame by frame
// and compares the recorded events with the expected list.
class LayerTrigger2DTest : public ::testing::Test {
protected:
    // A 2 x 2 trigger plate answering every kind of contact; events are
    // recorded as "<kind>:<other object>", a run of stays as one.
    LayerTrigger2D& MakePlate(engine::Vector2 at, float rotation = 0) {
        engine::SceneObject& object = engine.CreateObject("Plate");
        object.GetTransform().SetPosition({at.x, at.y, 0});
        object.GetTransform().SetRotationZ(rotation);
        auto& box = object.AddComponent<engine::BoxCollider2D>();
        box.SetSize({2, 2});
        box.SetTrigger(true);
        auto& plate = object.AddComponent<LayerTrigger2D>();
        // The mask has one bit per layer: layer 5 gives 1 << 5 = 32, so an object on layer 2,
        // whose bit is 4, does not match.
        plate.triggerLayer = 1u << kCrateLayer;
        // One entry for each kind, so a missing or additional event shows in the recorded list.
        // The kind is captured by value because the loop variable changes.
        for (auto kind : {TriggerEventType::Enter, TriggerEventType::Stay, TriggerEventType::Exit}) {
            TriggerEventEntrance entry;
            entry.eventType = kind;
            entry.entryEvent.AddListener(
                [this, kind](engine::Collider2D* other) { Record(static_cast<int>(kind), other->Object().Name()); });
            plate.events.push_back(entry);
        }
        return plate;
    }
    // Uses the kind as an index, so the enums must count enter, stay, exit from 0. Only
    // neighbouring repeats are merged: ten stays in a row become one, but a second enter after an
    // exit is kept.
    void Record(int kind, const std::string& other) {
        const char* names[] = {"enter", "stay", "exit"};
        const std::string name = std::string(names[kind]) + ":" + other;
        if (events.empty() || events.back() != name) events.push_back(name);
    }
    // The defaults pass the plate's filter, so a test names a layer or tag only when it matters.
    // Gravity is off, so a crate stays at its height unless it is moved or pushed.
    engine::SceneObject& MakeCrate(const std::string& name, engine::Vector2 at, int layer = kCrateLayer,
                                   const std::string& tag = "") {
        engine::SceneObject& object = engine.CreateObject(name);
        object.SetLayer(layer);
        object.SetTag(tag);
        object.GetTransform().SetPosition({at.x, at.y, 0});
        object.AddComponent<engine::RigidBody2D>().SetGravityScale(0);
        object.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
        return object;
    }
    // Moves the object to `to` in steps of at most 0.25, one physics step each.
    void MoveTo(engine::SceneObject& object, engine::Vector2 to) {
        engine::Vector3 at = object.GetTransform().Position();
        while (engine::Vector2::Distance(at.XY(), to) > 1e-4f) {
            const engine::Vector2 d = to - at.XY();
            // The last step is the remaining distance itself, so the object ends on the target and
            // the loop does not swing around it.
            const engine::Vector2 step = d.Length() > 0.25f ? d.Normalized() * 0.25f : d;
            at = {at.x + step.x, at.y + step.y, at.z};
            object.GetTransform().SetPosition(at);
            engine.RunFrame(kStep);
        }
        // One more frame at the target, which runs even if the object was there already.
        engine.RunFrame(kStep);
    }

    engine::Engine engine;
    std::vector<std::string> events;
};

TEST_F(LayerTrigger2DTest, AnObjectPassingThroughRaisesEnterStaysAndExit) {
    MakePlate({0, 0});
    engine::SceneObject& crate = MakeCrate("Crate", {-3, 0.5f});
    // The plate reaches from -1 to 1 on both axes, so at y = 0.5 the crate goes in on the left and
    // out on the right.
    MoveTo(crate, {3, 0.5f});
    EXPECT_EQ(events, (std::vector<std::string>{"enter:Crate", "stay:Crate", "exit:Crate"}));
}

TEST_F(LayerTrigger2DTest, LayerAndTagFilters) {
    struct Case {
        int layer;
        std::string tag;
        std::string requiredTag;
        bool raises;
    };
    const Case cases[] = {
        {kCrateLayer, "", "", true},  // no required tag: the layer decides
        {kCrateLayer, "Heavy", "Heavy", true},
        {kCrateLayer, "Light", "Heavy", false},
        {2, "Heavy", "", false},  // outside the mask, whatever its tag
        {2, "Heavy", "Heavy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layer << " " << c.tag << " '" << c.requiredTag << "'");
        // All cases share one engine and one list, so the events of the case before have to go.
        events.clear();
        LayerTrigger2D& plate = MakePlate({0, 0});
        plate.requiredTag = c.requiredTag;
        engine::SceneObject& crate = MakeCrate("Crate", {-3, 0}, c.layer, c.tag);
        MoveTo(crate, {3, 0});
        // A pass that counts gives three entries: enter, the merged stays and exit.
        EXPECT_EQ(events.size(), c.raises ? 3u : 0u);
        // Both objects are removed and a frame is run, so the next case's crate meets only its own
        // plate.
        engine.Destroy(plate.Object());
        engine.Destroy(crate);
        engine.RunFrame(kStep);
    }
}

TEST_F(LayerTrigger2DTest, OneWayIgnoresContactsFromTheLocalNegativeSide) {
    // The second plate is turned upside down: its negative side is world +y.
    MakePlate({0, 0}).oneWay = true;
    MakePlate({10, 0}, 180).oneWay = true;

    // The crate ends with its centre at y = -0.3 and so overlaps the plate, yet it is still on the
    // negative side and raises nothing. The next line mirrors this for the turned plate.
    MoveTo(MakeCrate("FromBelow", {0, -3}), {0, -0.3f});
    MoveTo(MakeCrate("TurnedFromAbove", {10, 3}), {10, 0.3f});
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(events.empty()) << events.front();

    // From above it enters; leaving below the local x axis raises no exit.
    engine::SceneObject& fromAbove = MakeCrate("FromAbove", {-3, 3});
    MoveTo(fromAbove, {0, 0.5f});
    // Crosses the plate's local x axis while still inside. From here on the crate is on the
    // negative side, so its stays are ignored as well.
    MoveTo(fromAbove, {0, -0.5f});
    MoveTo(fromAbove, {0, -3});
    // World -y is the local positive side of the turned plate, so this crate is accepted. It stops
    // inside, hence no exit in the expected list.
    engine::SceneObject& turnedFromBelow = MakeCrate("TurnedFromBelow", {10, -3});
    MoveTo(turnedFromBelow, {10, -0.5f});
    EXPECT_EQ(events, (std::vector<std::string>{"enter:FromAbove", "stay:FromAbove", "enter:TurnedFromBelow",
                                                "stay:TurnedFromBelow"}));
}

TEST_F(LayerTrigger2DTest, EveryEntryOfTheKindRunsInListOrder) {
    LayerTrigger2D& plate = MakePlate({0, 0});
    // Removes the recording entries, so only the two added here answer.
    plate.events.clear();
    std::vector<int> calls;
    for (int i = 0; i < 2; ++i) {
        // The kind is left at its default. The crate stays on the plate for several steps, but
        // each entry runs just once, so the default must be enter.
        TriggerEventEntrance entry;
        entry.entryEvent.AddListener([&calls, i](engine::Collider2D*) { calls.push_back(i); });
        plate.events.push_back(entry);
    }
    MoveTo(MakeCrate("Crate", {-3, 0}), {0, 0});
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

TEST_F(LayerTrigger2DTest, CollisionsAreFilteredTheSameWay) {
    engine::SceneObject& wall = engine.CreateObject("Wall");
    // The wall is solid, not a trigger, and 4 high, so it stops both the crate at y = 1 and the
    // stone at y = -1.
    wall.AddComponent<engine::BoxCollider2D>().SetSize({1, 4});
    auto& collision = wall.AddComponent<VeskUtils::LayerCollision2D>();
    collision.triggerLayer = 1u << kCrateLayer;
    // No entry for stays, so the frames in which the crate leans on the wall leave no trace in the
    // list.
    for (auto kind : {VeskUtils::CollisionEventType::Enter, VeskUtils::CollisionEventType::Exit}) {
        VeskUtils::CollisionEventEntrance entry;
        entry.eventType = kind;
        entry.entryEvent.AddListener([this, kind](const engine::Collision2D& hit) {
            // A collision names both sides: ownCollider belongs to the object with the component,
            // while Object() is the other one, whose name is recorded.
            EXPECT_EQ(&hit.ownCollider->Object(), &engine.FindObject("Wall")->GetTransform().Object());
            Record(static_cast<int>(kind), hit.Object().Name());
        });
        collision.events.push_back(entry);
    }
    engine::SceneObject& crate = MakeCrate("Crate", {-3, 1});
    // The stone hits the same wall on layer 2, outside the mask, and must not appear among the
    // events.
    engine::SceneObject& stone = MakeCrate("Stone", {-3, -1}, 2);
    crate.FindComponent<engine::RigidBody2D>()->SetVelocity({5, 0});
    stone.FindComponent<engine::RigidBody2D>()->SetVelocity({5, 0});
    // At 5 units per second, 30 steps of 0.02 s would cover 3 units. The crate's edge touches the
    // wall after 2.25, when its centre is at x = -0.75, so contact comes within these steps.
    for (int i = 0; i < 30; ++i) engine.RunFrame(kStep);
    // Putting the crate back at its start ends the contact. Its velocity is cleared so that it
    // does not return, and the three frames below give the exit time to be raised.
    crate.FindComponent<engine::RigidBody2D>()->SetPosition({-3, 1});
    crate.FindComponent<engine::RigidBody2D>()->SetVelocity({});
    for (int i = 0; i < 3; ++i) engine.RunFrame(kStep);
    EXPECT_EQ(events, (std::vector<std::string>{"enter:Crate", "exit:Crate"}));
}

}  // namespace
