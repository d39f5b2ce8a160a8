// Force fields: one field is in control at a time; its per-frame look tells
// the effectables inside its circle whether they are in range, and taking
// control hands over in a fixed order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "mechanisms/ForceFieldController.h"
#include "mechanisms/InForceFieldTrigger.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Every write it receives, as "<object>:in" / "<object>:out", in one shared log.
class RecordingEffectable : public engine::Component, public IForceFieldEffectable {
public:
    explicit RecordingEffectable(std::vector<std::string>& log) : log(log) {}
    bool InRange() const override { return inRange; }
    // Logs even when the value is the one it already holds, so a redundant write by a field shows
    // up as an extra entry.
    void InRange(bool value) override {
        inRange = value;
        log.push_back(Object().Name() + (value ? ":in" : ":out"));
    }

private:
    // Refers to the fixture's log, which the fields' control events also go to, so one list shows
    // the order between both kinds of entry.
    std::vector<std::string>& log;
    bool inRange = false;
};

// Builds fields and effectables in an engine without a scene file. Nothing is looked up until a
// test runs a frame, so tests can separate what a call does at once from what the next look does.
class ForceFieldControllerTest : public ::testing::Test {
protected:
    ForceFieldController& MakeField(const std::string& name, engine::Vector2 at, bool startsInControl,
                                    int bufferSize = 20) {
        engine::SceneObject& object = engine.CreateObject(name);
        // The object stays inactive until its settings and listeners are in place, because a field
        // that starts in control takes it on activation. Added to an active object, it would start
        // before `inControl` was set and before anyone listened.
        object.SetActive(false);
        object.GetTransform().SetPosition({at.x, at.y, 0});
        auto& field = object.AddComponent<ForceFieldController>();
        field.inControl = startsInControl;
        field.overlapCheckBufferSize = bufferSize;
        field.onGetControl.AddListener([this, name] { log.push_back(name + ":get"); });
        field.onLoseControl.AddListener([this, name] { log.push_back(name + ":lose"); });
        object.SetActive(true);
        return field;
    }
    RecordingEffectable& MakeEffectable(const std::string& name, engine::Vector3 at) {
        engine::SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(at);
        // The field finds objects through their colliders, so an effectable without one would not
        // be reached. The small radius keeps the centre distance decisive: in these tests 1.5 from
        // a field is inside its circle and 4 is outside.
        object.AddComponent<engine::CircleCollider2D>().SetRadius(0.25f);
        return object.AddComponent<RecordingEffectable>(log);
    }

    engine::Engine engine;
    std::vector<std::string> log;
};

TEST_F(ForceFieldControllerTest, FieldInControlReachesObjectsInsideItsCircle) {
    ForceFieldController& field = MakeField("A", {0, 0}, true);
    RecordingEffectable& near = MakeEffectable("near", {1, 0, 0});
    RecordingEffectable& far = MakeEffectable("far", {5, 0, 0});

    // Starting in control changes no state: no onGetControl, yet it is the field in control.
    EXPECT_TRUE(log.empty());
    // Checked before any frame has run: control is taken on activation, while effectables are
    // first told at the frame's look.
    EXPECT_EQ(ForceFieldController::CurrentControlling.Get(), &field);

    engine.RunFrame(kFrame);
    EXPECT_TRUE(near.InRange());
    EXPECT_FALSE(far.InRange());
    EXPECT_EQ(log, (std::vector<std::string>{"near:in"}));

    // Staying in range writes nothing more; leaving writes false once.
    engine.RunFrame(kFrame);
    near.GetTransform().SetPosition({4, 0, 0});
    engine.RunFrame(kFrame);
    // The second frame after the move shows that the out is written once and not repeated at later
    // looks.
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"near:in", "near:out"}));
}

TEST_F(ForceFieldControllerTest, HandOverRunsInOrderAndNewObjectsComeAtTheNextLook) {
    ForceFieldController& a = MakeField("A", {0, 0}, true);
    ForceFieldController& b = MakeField("B", {3, 0}, false);
    MakeEffectable("onlyA", {-1, 0, 0});
    // This one is 1.5 from either field, so both reach it. The other two are 1 from their own
    // field and 4 from the other.
    MakeEffectable("both", {1.5f, 0, 0});
    MakeEffectable("onlyB", {4, 0, 0});
    engine.RunFrame(kFrame);
    ASSERT_EQ(log, (std::vector<std::string>{"onlyA:in", "both:in"}));
    log.clear();

    // The hand-over is complete when this call returns: the new field announces itself, then the
    // old one releases its effectables and reports the loss. "both" is told out although B also
    // covers it, and comes back in only at B's next look.
    b.InControl(true);
    EXPECT_EQ(log, (std::vector<std::string>{"B:get", "onlyA:out", "both:out", "A:lose"}));
    EXPECT_FALSE(a.InControl());
    EXPECT_EQ(a.InRangeCount(), 0u);
    EXPECT_EQ(ForceFieldController::CurrentControlling.Get(), &b);

    log.clear();
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"both:in", "onlyB:in"}));
}

TEST_F(ForceFieldControllerTest, WritesThatChangeNothingHandNothingOver) {
    ForceFieldController& a = MakeField("A", {0, 0}, true);
    RecordingEffectable& near = MakeEffectable("near", {1, 0, 0});
    engine.RunFrame(kFrame);
    log.clear();

    // Writing the value the field already has returns without releasing anything, so `near` gets
    // no out and in again.
    a.InControl(true);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(near.InRange());

    ForceFieldController& b = MakeField("B", {9, 0}, false);
    // B was not in control, so this write must not take control away from A either.
    b.InControl(false);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(a.InControl());
}

TEST_F(ForceFieldControllerTest, GivingUpControlLeavesNoFieldInControlButKeepsCurrentControlling) {
    ForceFieldController& a = MakeField("A", {0, 0}, true);
    RecordingEffectable& near = MakeEffectable("near", {1, 0, 0});
    engine.RunFrame(kFrame);
    log.clear();

    // Giving up control runs in another order than being replaced: here the lose event comes
    // before the effectables are told out. The outs are written during the call, without waiting
    // for a frame.
    a.InControl(false);
    EXPECT_EQ(log, (std::vector<std::string>{"A:lose", "near:out"}));
    EXPECT_FALSE(near.InRange());
    // CurrentControlling still names A after it gave up control, so code that needs to know
    // whether a field is active must also ask InControl().
    EXPECT_EQ(ForceFieldController::CurrentControlling.Get(), &a);

    // Not in control: no more looks.
    engine.RunFrame(kFrame);
    // `near` still stands at (1, 0), inside the circle, so one more look by A would have set it
    // back to true.
    EXPECT_FALSE(near.InRange());
}

TEST_F(ForceFieldControllerTest, OfSeveralFieldsStartingInControlTheLastCreatedKeepsIt) {
    ForceFieldController& a = MakeField("A", {0, 0}, true);
    // Activating B takes control from A at once. The log holds only A:lose, because B's starting
    // state is not a change and A has not yet looked at anything.
    ForceFieldController& b = MakeField("B", {10, 0}, true);
    EXPECT_FALSE(a.InControl());
    EXPECT_TRUE(b.InControl());
    EXPECT_EQ(log, (std::vector<std::string>{"A:lose"}));
}

TEST_F(ForceFieldControllerTest, OnlyAsManyCollidersAsTheBufferHoldsCount) {
    // The buffer holds two colliders. All the objects in this test lie at distance 1 from the
    // field, so only their z decides who gets a place.
    MakeField("A", {0, 0}, true, 2);
    // Overlap results come front-most first (smaller z): the farthest is left out.
    RecordingEffectable& front = MakeEffectable("front", {1, 0, -2});
    RecordingEffectable& middle = MakeEffectable("middle", {-1, 0, -1});
    RecordingEffectable& back = MakeEffectable("back", {0, 1, 3});
    engine.RunFrame(kFrame);
    EXPECT_TRUE(front.InRange());
    EXPECT_TRUE(middle.InRange());
    EXPECT_FALSE(back.InRange());

    // When a nearer one arrives, the one it pushes out of the buffer leaves range.
    MakeEffectable("nearest", {0, -1, -5});
    // By z the order is now nearest (-5), front (-2), middle (-1), back (3). The two places go to
    // nearest and front, so middle is told out without having moved.
    engine.RunFrame(kFrame);
    EXPECT_FALSE(middle.InRange());
    EXPECT_TRUE(front.InRange());
}

TEST_F(ForceFieldControllerTest, FieldNeverReachesEffectablesOnItsOwnObject) {
    ForceFieldController& field = MakeField("A", {0, 0}, true);
    // This collider sits at the field's own centre, so distance cannot be why the effectable is
    // skipped: the field leaves out its own object.
    field.Object().AddComponent<engine::CircleCollider2D>();
    auto& own = field.Object().AddComponent<RecordingEffectable>(log);
    engine.RunFrame(kFrame);
    EXPECT_FALSE(own.InRange());
    EXPECT_TRUE(log.empty());
}

TEST_F(ForceFieldControllerTest, ObjectEnteringWithTwoCollidersIsToldOncePerCollider) {
    MakeField("A", {0, 0}, true);
    RecordingEffectable& twice = MakeEffectable("twice", {1, 0, 0});
    // The second collider is shifted by only 0.2, so both are inside the circle and each brings
    // the same effectable once, giving two writes in one look.
    twice.Object().AddComponent<engine::CircleCollider2D>().SetOffset({0.2f, 0});
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"twice:in", "twice:in"}));
    engine.RunFrame(kFrame);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ForceFieldControllerTest, EffectableDestroyedWhileInRangeIsDropped) {
    ForceFieldController& field = MakeField("A", {0, 0}, true);
    RecordingEffectable& gone = MakeEffectable("gone", {1, 0, 0});
    engine.RunFrame(kFrame);
    gone.Object().Destroy();
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_EQ(field.InRangeCount(), 0u);
    // The destroyed effectable must be gone from the field's set by now, since this call writes
    // false to whatever is still in it. The log keeps its single entry.
    field.SetAllNotInRange();
    EXPECT_EQ(log, (std::vector<std::string>{"gone:in"}));
}

// The effectables found on a collider are kept between looks; a change of the
// object's components must show at the next look.
TEST_F(ForceFieldControllerTest, ComponentsGainedOrLostOnAnObjectInRangeShowAtTheNextLook) {
    ForceFieldController& field = MakeField("A", {0, 0}, true);
    engine::SceneObject& crate = engine.CreateObject("crate");
    crate.GetTransform().SetPosition({1, 0, 0});
    crate.AddComponent<engine::CircleCollider2D>().SetRadius(0.25f);
    engine.RunFrame(kFrame);
    EXPECT_EQ(field.InRangeCount(), 0u);

    // The collider was already looked at while the object had no effectable, so an empty result
    // remembered from that look must not hide the new one.
    RecordingEffectable& first = crate.AddComponent<RecordingEffectable>(log);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(field.IsInRange(first));

    // One gone and one added within a frame: the list has its old length.
    engine.Destroy(first);
    // Comparing only the number of components would miss this swap and leave the field with the
    // destroyed effectable instead of the new one.
    RecordingEffectable& second = crate.AddComponent<RecordingEffectable>(log);
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(field.IsInRange(second));
    EXPECT_EQ(field.InRangeCount(), 1u);

    // Removed while the object stays in the circle: dropped without a write.
    engine.Destroy(second);
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_EQ(field.InRangeCount(), 0u);
    // Both effectables log under the object's name, so the entries alone do not say which of the
    // two wrote them.
    EXPECT_EQ(log, (std::vector<std::string>{"crate:in", "crate:in", "crate:out", "crate:out"}));
}

// A collider made after another was destroyed may sit at its address.
TEST_F(ForceFieldControllerTest, ColliderReplacedOnAnotherObjectReachesItsOwnEffectables) {
    ForceFieldController& field = MakeField("A", {0, 0}, true);
    // Address reuse is up to the allocator, so one round might not hit it; twenty rounds give it
    // many chances. If effectables were remembered by collider address alone, a reused address
    // would lead to the previous round's object.
    for (int round = 0; round < 20; ++round) {
        RecordingEffectable& effectable = MakeEffectable("e" + std::to_string(round), {1, 0, 0});
        engine.RunFrame(kFrame);
        ASSERT_TRUE(field.IsInRange(effectable)) << round;
        // A count of 1 also shows that the effectable of the round before has been dropped.
        ASSERT_EQ(field.InRangeCount(), 1u) << round;
        effectable.Object().Destroy();
        engine.RunFrame(kFrame);
    }
}

TEST(InForceFieldTriggerTest, FiresOnlyWhenTheStateChanges) {
    engine::Engine engine;
    auto& trigger = engine.CreateObject("Lamp").AddComponent<InForceFieldTrigger>();
    std::vector<std::string> fired;
    trigger.onInRange.AddListener([&] { fired.push_back("in"); });
    trigger.onOutOfRange.AddListener([&] { fired.push_back("out"); });

    // The trigger starts out of range, so the first true fires in. The repeated true and the
    // repeated false fire nothing, which leaves three events for five writes.
    for (bool value : {true, true, false, false, true}) trigger.InRange(value);
    EXPECT_EQ(fired, (std::vector<std::string>{"in", "out", "in"}));
    EXPECT_TRUE(trigger.InRange());
}

}  // namespace
