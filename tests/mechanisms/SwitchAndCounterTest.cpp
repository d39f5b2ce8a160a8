// Switches and counters: their events, blocking, crossing the threshold and
// dropping back, and the cutscene condition they answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/ICommandCondition.h"
#include "engine/base/Log.h"
#include "interaction/TapTrigger.h"
#include "mechanisms/CountedTrigger.h"
#include "mechanisms/SwitchTrigger.h"
#include "tests/mechanisms/MechanismTestSupport.h"
#include "tests/support/TempDataFolder.h"

namespace {

using mechanismtest::Log;

// Exercises two mechanisms that turn calls into events and also answer as a command condition. The
// helpers attach listeners that log the event together with the state read inside it, so a line
// shows whether the state changed before or after the event fired. The fixture's tests call the
// switch or counter directly and compare the whole log, which catches missing, extra and
// misordered events alike. The last test instead goes through a scene file, where tap events reach
// the switch by object and component name.
class SwitchAndCounterTest : public ::testing::Test {
protected:
    SwitchTrigger& Switch(bool startOn, bool invokeRepeat = false) {
        engine::SceneObject& object = engine.CreateObject("Lever");
        auto& lever = object.AddComponent<SwitchTrigger>();
        lever.startOn = startOn;
        lever.invokeRepeat = invokeRepeat;
        // Listeners read the state the switch had before Switch(bool).
        lever.onTurnOn.AddListener([this, &lever] { log.push_back(std::string("on, was ") + (lever.IsOn() ? "on" : "off")); });
        lever.onTurnOff.AddListener([this, &lever] { log.push_back(std::string("off, was ") + (lever.IsOn() ? "on" : "off")); });
        // Run with the listeners already attached, so startOn is in force when a test begins and
        // an event caused by starting would show in the log.
        engine.RunFrame(mechanismtest::kFrame);
        return lever;
    }
    CountedTrigger& Counter(int required, bool repeat, bool clamp) {
        auto& counter = engine.CreateObject("Counter").AddComponent<CountedTrigger>();
        counter.requiredTriggerNum = required;
        counter.allowRepeatTrigger = repeat;
        counter.clampTriggeredNumber = clamp;
        // Triggered() is a yes or no, so the number in the text is 1 or 0 and not the count.
        counter.onTriggered.AddListener([this, &counter] { log.push_back("triggered " + std::to_string(counter.Triggered())); });
        counter.onUntriggered.AddListener([this, &counter] { log.push_back("untriggered " + std::to_string(counter.Triggered())); });
        return counter;
    }

    engine::Engine engine;
    Log log;
};

TEST_F(SwitchAndCounterTest, SwitchingFiresByTheNewState) {
    SwitchTrigger& lever = Switch(true);
    EXPECT_TRUE(lever.IsOn());
    EXPECT_TRUE(log.empty());
    // Read through the interface, so the check covers the answer that callers of the condition
    // get.
    ICommandCondition& condition = lever;
    EXPECT_TRUE(condition.IsConditionSatisfied());

    lever.Switch();
    // Switch() without an argument changes the state first and then fires, so the listener already
    // reads off. Switch(bool) fires before it stores: turning on logs "on, was off".
    EXPECT_EQ(log, (Log{"off, was off"}));
    EXPECT_FALSE(condition.IsConditionSatisfied());
}

TEST_F(SwitchAndCounterTest, SettingASwitchFiresOnChangeOrWithInvokeRepeat) {
    struct Case {
        bool invokeRepeat;
        Log expected;
    };
    // The second Switch(true) changes nothing, so it is silent unless invokeRepeat is set. Then it
    // fires again and reads on, because the first call has stored its state by then.
    const Case cases[] = {
        {false, {"on, was off"}},
        {true, {"on, was off", "on, was on"}},
    };
    for (const Case& c : cases) {
        log.clear();
        SwitchTrigger& lever = Switch(false, c.invokeRepeat);
        lever.Switch(true);
        lever.Switch(true);
        EXPECT_EQ(log, c.expected) << c.invokeRepeat;
        EXPECT_TRUE(lever.IsOn());
    }
}

TEST_F(SwitchAndCounterTest, ABlockedSwitchDropsEveryRequest) {
    SwitchTrigger& lever = Switch(false);
    lever.IsWorking(false);
    lever.Switch();
    lever.Switch(true);
    EXPECT_FALSE(lever.IsOn());
    EXPECT_TRUE(log.empty());
    // Writing the state fires nothing.
    lever.IsOn(true);
    EXPECT_TRUE(log.empty());
    lever.IsWorking(true);
    // The flip shows that the state written while blocked was kept: on becomes off. Had the write
    // been lost, the log would read "on, was on".
    lever.Switch();
    EXPECT_EQ(log, (Log{"off, was off"}));
}

TEST_F(SwitchAndCounterTest, CountersCrossTheThresholdAndDropBack) {
    using Step = std::function<void(CountedTrigger&)>;
    const Step add = [](CountedTrigger& c) { c.AddCount(); };
    const Step remove = [](CountedTrigger& c) { c.RemoveCount(); };
    struct Case {
        const char* what;
        int required;
        bool repeat;
        bool clamp;
        std::vector<Step> steps;
        Log expected;
        int count;
    };
    // With a threshold of 2, three adds reach 3 unclamped: the first remove leaves 2, still
    // triggered, and the second leaves 1 and untriggers. Clamped, the third add stays at 2, so one
    // remove is enough. The lower clamp holds two removes at 0, so two adds reach 2; unclamped
    // they would only climb from -2 to 0. With repeat, a remove that ends below the threshold
    // fires even if nothing was triggered before.
    const std::vector<Case> cases = {
        {"two adds trigger once", 2, false, false, {add, add, add}, {"triggered 1"}, 3},
        {"repeat fires at every add past it", 2, true, false, {add, add, add}, {"triggered 1", "triggered 1"}, 3},
        {"clamped at the threshold", 2, false, true, {add, add, add, remove}, {"triggered 1", "untriggered 0"}, 1},
        {"unclamped drops back one later", 2, false, false, {add, add, add, remove, remove},
         {"triggered 1", "untriggered 0"}, 1},
        {"repeat untriggers below 0", 1, true, false, {remove}, {"untriggered 0"}, -1},
        {"not triggered: remove fires nothing", 1, false, false, {remove}, {}, -1},
        {"clamped at 0 before any crossing", 2, false, true, {remove, remove, add, add}, {"triggered 1"}, 2},
    };
    for (const Case& c : cases) {
        log.clear();
        // A new counter for each case starts its count at 0, whatever the case before left behind.
        CountedTrigger& counter = Counter(c.required, c.repeat, c.clamp);
        for (const Step& step : c.steps) step(counter);
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_EQ(counter.CurrentTriggerNum(), c.count) << c.what;
        EXPECT_EQ(static_cast<ICommandCondition&>(counter).IsConditionSatisfied(), counter.Triggered()) << c.what;
    }
}

}  // namespace

namespace {

// A scene file wires both forms of Switch: the designer event picks the
// overload by whether the call has an argument.
TEST(SwitchFromSceneFileTest, DesignerEventsCallSwitchWithAndWithoutAnArgument) {
    // Declared before the engine, which is built from its Config, so the folder also outlives the
    // engine.
    testsupport::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Room"], "firstScene": "Room"})");
    folder.Write("scenes/Room.json", R"({"objects": [
      {"name": "Lever", "components": [
        {"type": "SwitchTrigger",
         "onTurnOn": [{"target": "Lever", "component": "SceneObject", "operation": "Log", "argument": "on"}],
         "onTurnOff": [{"target": "Lever", "component": "SceneObject", "operation": "Log", "argument": "off"}]}]},
      {"name": "Set", "components": [{"type": "TapTrigger", "onTapped": [
        {"target": "Lever", "component": "SwitchTrigger", "operation": "Switch", "argument": true}]}]},
      {"name": "Flip", "components": [{"type": "TapTrigger", "onTapped": [
        {"target": "Lever", "component": "SwitchTrigger", "operation": "Switch"}]}]}
    ]})");
    engine::Engine engine(folder.Config());
    ASSERT_TRUE(engine.LoadProject());
    auto loaded = engine.LoadScene("Room");
    ASSERT_TRUE(loaded) << loaded.Message();
    engine.RunFrame(mechanismtest::kFrame);
    // Capturing starts after the load and the first frame, so only lines logged from here on are
    // compared.
    engine::LogCapture log;
    auto* set = engine.FindObject("Set")->FindComponent<TapTrigger>();
    auto* flip = engine.FindObject("Flip")->FindComponent<TapTrigger>();
    // The events are invoked directly, without pointer input. If the argument were dropped on the
    // way, the second call would flip the switch back and the lines would be on, off, on.
    set->onTapped.Invoke();
    set->onTapped.Invoke();
    flip->onTapped.Invoke();
    // Set twice: one "on"; then flipped: "off". Nothing logged an error.
    std::vector<std::string> lines;
    // The complete list is compared, so an error line from a call that failed to resolve would
    // break the match too.
    for (const engine::LogLine& line : log.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"on", "off"}));
    EXPECT_FALSE(engine.FindObject("Lever")->FindComponent<SwitchTrigger>()->IsOn());
}

}  // namespace
