// Remote switches: in range of the field in control they light up, and a tap
// hands control to the field on the switch's own object.
#include "interaction/InteractableRemote.h"

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "mechanisms/ForceFieldController.h"
#include "mechanisms/InForceFieldTrigger.h"
#include "tests/interaction/InteractionTestSupport.h"

using interactiontest::InteractionTest;
using Events = std::vector<std::string>;

namespace {

class InteractableRemoteTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        Start();
    }
    // name becomes the prefix of the field's events, so the order in which two fields gain and
    // lose control can be read from the one shared list.
    ForceFieldController& AddField(engine::SceneObject& object, const std::string& name, bool inControl) {
        auto& field = object.AddComponent<ForceFieldController>();
        field.inControl = inControl;
        field.onGetControl.AddListener([this, name] { events.push_back(name + ":get"); });
        field.onLoseControl.AddListener([this, name] { events.push_back(name + ":lose"); });
        return field;
    }
    // A switch at `at` carrying field B (radius 2, not in control).
    InteractableRemote& MakeSwitch(engine::Vector2 at) {
        // The switch's own place is also given as its entry point. The field is added inside the
        // callback, so it is on the object while the switch is still being set up.
        return Make<InteractableRemote>("Switch", at, at, [this](InteractableRemote& remote) {
            AddField(remote.Object(), "B", false);
            remote.onHighlight.AddListener([this] { events.push_back("Switch:highlight"); });
            remote.onDehighlight.AddListener([this] { events.push_back("Switch:dehighlight"); });
            remote.onInteractWhenInControl.AddListener([this] { events.push_back("Switch:operated"); });
        });
    }
    // Field A, in control, around (-4, 0).
    ForceFieldController& MakeFieldA() {
        engine::SceneObject& object = engine.CreateObject("FieldA");
        // The object stays inactive until the field is configured, so that inControl and the
        // listeners are in place when the component wakes. Activated earlier, it could start with
        // the default values and its first events would go unrecorded.
        object.SetActive(false);
        object.GetTransform().SetPosition({-4, 0, 0});
        ForceFieldController& field = AddField(object, "A", true);
        object.SetActive(true);
        return field;
    }
};

TEST_F(InteractableRemoteTest, TappingASwitchInRangeTakesControlThenOperatesIt) {
    ForceFieldController& a = MakeFieldA();
    // The fields have a radius of 2. The switch is 1.5 from A at x = -4 and so in range; the lamp
    // at x = -1 is 3 from A, out of range, but 1.5 from the switch and so within reach of its
    // field B.
    InteractableRemote& remote = MakeSwitch({-2.5f, 0});
    engine::SceneObject& lamp = engine.CreateObject("Lamp");
    lamp.GetTransform().SetPosition({-1, 0, 0});
    lamp.AddComponent<engine::CircleCollider2D>();
    auto& lampTrigger = lamp.AddComponent<InForceFieldTrigger>();
    RunFrames(1);
    ASSERT_EQ(events, Events{"Switch:highlight"});
    EXPECT_FALSE(lampTrigger.InRange());
    events.clear();

    // Operated from where the player stands, without an animation.
    remote.OnPointerTapped({});
    // B gains control before A loses it, and the switch stops being highlighted in between.
    // "Switch:operated" is absent, because this tap only takes control.
    EXPECT_EQ(events, (Events{"B:get", "Switch:dehighlight", "A:lose", "Switch:success"}));
    EXPECT_FALSE(a.InControl());
    EXPECT_TRUE(remote.fieldController->InControl());
    EXPECT_FALSE(remote.InRange());

    // The new field's look reaches the lamp, never its own switch.
    RunFrames(1);
    EXPECT_TRUE(lampTrigger.InRange());
    // Still the four events of the tap: a frame of B being in control has not lit up B's own
    // switch again.
    EXPECT_EQ(events.size(), 4u);

    // B is in control now, so the second tap operates the switch instead of taking control, and
    // does so before success is announced.
    remote.OnPointerTapped({});
    EXPECT_EQ(events.back(), "Switch:success");
    EXPECT_EQ(events[events.size() - 2], "Switch:operated");
    // The player is still at x = -4, so neither tap made it walk to the switch.
    EXPECT_FLOAT_EQ(PlayerPosition().x, -4);
}

TEST_F(InteractableRemoteTest, ASwitchOutOfRangeRefuses) {
    MakeFieldA();
    // At x = 5 the switch is 9 away from A, far beyond its radius.
    InteractableRemote& remote = MakeSwitch({5, 0});
    RunFrames(1);
    remote.OnPointerTapped({});
    EXPECT_EQ(events, (Events{"Switch:refused", "player:refuse"}));
    EXPECT_FALSE(remote.fieldController->InControl());
}

TEST_F(InteractableRemoteTest, EveryInRangeWriteFiresItsEvent) {
    InteractableRemote& remote = MakeSwitch({5, 0});
    // Writing the value it already has fires the event again: true twice gives two highlights.
    // Code that sets InRange repeatedly must allow for that.
    for (bool value : {true, true, false, false}) remote.InRange(value);
    EXPECT_EQ(events, (Events{"Switch:highlight", "Switch:highlight", "Switch:dehighlight", "Switch:dehighlight"}));
}

TEST_F(InteractableRemoteTest, ItNeedsNoPositionAndPlaysNoAnimationWhateverTheEditorSays) {
    InteractableRemote& remote = MakeSwitch({5, 0});
    // Both are set after the switch was made and are false again after one frame, so the component
    // itself overrides them when it starts running.
    remote.requirePosition = true;
    remote.interactAnimationWhenSuccess = true;
    RunFrames(1);
    EXPECT_FALSE(remote.requirePosition);
    EXPECT_FALSE(remote.interactAnimationWhenSuccess);
}

}  // namespace
