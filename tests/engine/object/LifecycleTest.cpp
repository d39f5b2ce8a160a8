// How the frame loop calls components: the documented step order, for
// objects from a scene file, made at run time, and made inside a hook.
#include <gtest/gtest.h>

#include "tests/engine/object/ObjectTestSupport.h"

using objecttest::Calls;
using engine::Engine;
using engine::SceneObject;

namespace {

// Calls() is one log that outlives a single test, and gtest runs SetUp after the members are
// built. Clearing it there drops whatever an earlier test's teardown or this engine's start-up
// left behind. The folder is declared before the engine because the engine is built from its
// Config(), and reverse destruction order keeps the folder alive until the engine is gone.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    // The label is set before the component exists because on an active object Created and Enabled
    // run inside AddComponent. A label assigned to the returned reference would come too late for
    // those two entries.
    TestRecorder& Add(SceneObject& object, const std::string& label) {
        objecttest::PendingLabel() = label;
        return object.AddComponent<TestRecorder>();
    }
    objecttest::TempDataFolder folder;
    Engine engine{folder.Config()};
};

TEST_F(LifecycleTest, HelloWorld) {
    SceneObject& door = engine.CreateObject("Door");
    // While the object is inactive its hooks wait, so the label can be assigned directly after
    // AddComponent and still be in place for Created.
    door.SetActive(false);
    door.AddComponent<TestRecorder>().label = "door";
    door.SetActive(true);
    engine.RunFrame(1.0f / 60);
    // Destroy only requests the removal: the next frame still calls Frame and AfterFrame, then
    // ends with Disabled and Destroyed. FirstFrame does not come a second time.
    door.Destroy();
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"door.Created", "door.Enabled", "door.FirstFrame", "door.Frame",
                                                 "door.AfterFrame", "door.Frame", "door.AfterFrame",
                                                 "door.Disabled", "door.Destroyed"}));
}

TEST_F(LifecycleTest, CreatedAtRunTimeRunsCreationAtOnceAndFirstFrameNextFrame) {
    SceneObject& a = engine.CreateObject("A");
    Add(a, "a");
    // Takes a past its own FirstFrame, so that in the last frame only b has one due.
    engine.RunFrame(1.0f / 60);
    Calls().clear();

    SceneObject& b = engine.CreateObject("B");
    b.SetActive(false);
    Add(b, "b");
    EXPECT_TRUE(Calls().empty()) << "an inactive object's component is not created yet";
    b.SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.Created", "b.Enabled"}));
    Calls().clear();
    engine.RunFrame(1.0f / 60);
    // Each step finishes for all components before the next step starts: b.FirstFrame precedes
    // even a.Frame, although a was made earlier.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.FirstFrame", "a.Frame", "b.Frame", "a.AfterFrame", "b.AfterFrame"}));
}

TEST_F(LifecycleTest, ComponentMadeInsideAnotherHookGetsItsFirstFrameInTheSameStep) {
    SceneObject& spawner = engine.CreateObject("Spawner");
    auto& recorder = Add(spawner, "spawner");
    recorder.onHook = [this](TestRecorder& self, const char* hook) {
        if (std::string(hook) == "FirstFrame") {
            self.onHook = nullptr;
            Add(engine.CreateObject("Child"), "child");
        }
    };
    engine.RunFrame(1.0f / 60);
    // The child's Created and Enabled run inside the spawner's FirstFrame hook, hence right after
    // its entry. child.FirstFrame then comes before spawner.Frame, so the step also takes in
    // components added while it is running.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"spawner.Created", "spawner.Enabled", "spawner.FirstFrame",
                                                 "child.Created", "child.Enabled", "child.FirstFrame", "spawner.Frame",
                                                 "child.Frame", "spawner.AfterFrame", "child.AfterFrame"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringTheFrameStepWaitsForItsFirstFrame) {
    SceneObject& spawner = engine.CreateObject("Spawner");
    auto& recorder = Add(spawner, "spawner");
    recorder.onHook = [this](TestRecorder& self, const char* hook) {
        if (std::string(hook) == "Frame") {
            self.onHook = nullptr;
            Add(engine.CreateObject("Late"), "late");
        }
    };
    engine.RunFrame(1.0f / 60);
    // Discards the frame in which the late component was made. Its FirstFrame appearing in the
    // next frame's log shows that it had not been called before.
    Calls().clear();
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"late.FirstFrame", "spawner.Frame", "late.Frame", "spawner.AfterFrame",
                                                 "late.AfterFrame"}));
}

TEST_F(LifecycleTest, ReferencesReadNoneOnlyAfterTheFrameOfDestruction) {
    SceneObject& object = engine.CreateObject("Doomed");
    SceneObject& child = engine.CreateObject("Child", &object);
    auto& recorder = Add(child, "child");
    // The three references cover an object, a component and a transform. The last two belong to
    // the child, while only the parent is destroyed, so they also show that destruction reaches
    // the subtree.
    engine::Ref<SceneObject> objectRef = object.SelfRef();
    engine::Ref<TestRecorder> componentRef = recorder.SelfRef<TestRecorder>();
    engine::Ref<engine::Transform> transformRef = child.TransformRef();
    engine.RunFrame(1.0f / 60);

    object.Destroy();
    EXPECT_TRUE(objectRef) << "destruction waits for the end of the frame";
    EXPECT_TRUE(componentRef);
    engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(engine.FindObject("Doomed"), nullptr);
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationDoesNotCreateAgain) {
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = engine.CreateObject("Child", &parent);
    Add(child, "child");
    engine.RunFrame(1.0f / 60);
    Calls().clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    engine.RunFrame(1.0f / 60);
    parent.SetActive(true);
    // Both entries come from the SetActive calls themselves; the frame run in between adds nothing
    // for the inactive child.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"child.Disabled", "child.Enabled"}));
}

// A hook that moves its object while an activation change runs through the
// parent: the move waits for the change to reach every sibling.
TEST_F(LifecycleTest, AnObjectMovedByItsOwnHookMovesAfterTheActivationChange) {
    // activate is the state the parent is switched to, hook is the call in which the first child
    // moves itself, and calls is the whole log expected from that one switch.
    struct Case {
        bool activate;
        const char* hook;
        std::vector<std::string> calls;
    };
    // Switching off: both children get Disabled, then first lands under the active Elsewhere and
    // is enabled again. Switching on: first is already enabled when it moves to another active
    // parent, so the move adds no entry.
    const Case cases[] = {
        {false, "Disabled", {"first.Disabled", "second.Disabled", "first.Enabled"}},
        {true, "Enabled", {"first.Created", "first.Enabled", "second.Created", "second.Enabled"}},
    };
    for (const Case& c : cases) {
        SceneObject& parent = engine.CreateObject("Parent");
        // The parent starts in the opposite state, so the later SetActive is a real change.
        parent.SetActive(!c.activate);
        SceneObject& elsewhere = engine.CreateObject("Elsewhere");
        SceneObject& first = engine.CreateObject("First", &parent);
        SceneObject& second = engine.CreateObject("Second", &parent);
        TestRecorder& mover = Add(first, "first");
        Add(second, "second");
        // hook is copied into a std::string so that the comparison below is by text and not by
        // pointer.
        mover.onHook = [&first, &parent, &elsewhere, hook = std::string(c.hook)](TestRecorder&, const char* called) {
            // The parent check limits this to one move: hooks that run once first is under
            // elsewhere, such as those of the clean-up, return here.
            if (called != hook || first.Parent() != &parent) return;
            first.SetParent(&elsewhere, true);
            EXPECT_EQ(first.Parent(), &parent) << "not yet";
        };
        engine.RunFrame(1.0f / 60);
        Calls().clear();

        parent.SetActive(c.activate);
        EXPECT_EQ(second.ActiveInHierarchy(), c.activate) << c.hook;
        EXPECT_EQ(first.Parent(), &elsewhere) << c.hook;
        EXPECT_TRUE(first.ActiveInHierarchy()) << c.hook;
        EXPECT_EQ(Calls(), c.calls) << c.hook;
        // first now belongs to elsewhere, so both roots must go before the next case reuses the
        // names. The hooks this frame logs are cleared before that case is checked.
        parent.Destroy();
        elsewhere.Destroy();
        engine.RunFrame(1.0f / 60);
    }
}

// A hook that disables or destroys a later component takes that component
// out of the rest of the pass at once; enabled again after the lists have
// closed up behind a destroyed one, it is called in its place again.
TEST_F(LifecycleTest, ComponentsStoppedInsideAPassAreNotCalledAndResumeInTheirPlace) {
    TestRecorder& a = Add(engine.CreateObject("A"), "a");
    TestRecorder& b = Add(engine.CreateObject("B"), "b");
    TestRecorder& c = Add(engine.CreateObject("C"), "c");
    Add(engine.CreateObject("D"), "d");
    engine.RunFrame(1.0f / 60);
    Calls().clear();

    // a comes first in the pass, so b and c are stopped before their own turn in the same Frame
    // step.
    a.onHook = [&](TestRecorder& self, const char* hook) {
        if (std::string(hook) != "Frame") return;
        b.SetEnabled(false);
        engine.Destroy(c);
        self.onHook = nullptr;  // last: this clears what the lambda holds
    };
    engine.RunFrame(1.0f / 60);
    // b.Disabled is logged at once by SetEnabled, while c only loses its remaining calls now and
    // gets Disabled and Destroyed at the end of the frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Frame", "b.Disabled", "d.Frame", "a.AfterFrame", "d.AfterFrame",
                                                 "c.Disabled", "c.Destroyed"}));
    Calls().clear();

    b.SetEnabled(true);
    engine.RunFrame(1.0f / 60);
    // b returns between a and d, not at the end, and gets neither Created nor FirstFrame again.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.Enabled", "a.Frame", "b.Frame", "d.Frame", "a.AfterFrame",
                                                 "b.AfterFrame", "d.AfterFrame"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    SceneObject& object = engine.CreateObject("Holder");
    auto& recorder = Add(object, "gone");
    engine.RunFrame(1.0f / 60);
    engine.Destroy(recorder);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(object.FindComponent<TestRecorder>(), nullptr);
    EXPECT_TRUE(object.SelfRef());
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    struct Stepper : engine::Component {
        int steps = 0;
        void OnFixedStep() override { ++steps; }
    };
    auto& stepper = engine.CreateObject("Stepper").AddComponent<Stepper>();
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60);
    // One second of game time holds fifty 0.02 s steps; the first frame only starts it.
    EXPECT_NEAR(stepper.steps, 50, 1);
    // 1.0f / 60 is not exact in binary, so sixty of them add up only to nearly one second.
    EXPECT_NEAR(engine.Clock().Time(), 1.0, 1e-6);
}

TEST_F(LifecycleTest, FindComponentsByInterfaceAcrossDescendantsAndScenes) {
    struct IPokeable {
        virtual ~IPokeable() = default;
    };
    // The interface does not derive from Component; only this class joins the two.
    struct Pokeable : engine::Component, IPokeable {};
    SceneObject& root = engine.CreateObject("Root");
    SceneObject& hidden = engine.CreateObject("Hidden", &root);
    hidden.AddComponent<Pokeable>();
    engine.CreateObject("Visible", &root).AddComponent<Pokeable>();
    hidden.SetActive(false);
    // Without the argument the search passes over the inactive Hidden and finds one component;
    // with true it finds both.
    EXPECT_EQ(root.FindComponentsInDescendants<IPokeable>().size(), 1u);
    EXPECT_EQ(root.FindComponentsInDescendants<IPokeable>(true).size(), 2u);
    EXPECT_EQ(engine.FindAllInScenes<IPokeable>(true).size(), 2u);
}

TEST_F(LifecycleTest, CallOperationCallsEveryComponentThatHasItAndIgnoresTheRest) {
    SceneObject& object = engine.CreateObject("Target");
    auto& first = Add(object, "first");
    auto& second = Add(object, "second");
    // The amounts differ so that a missed or repeated call shows up: a second call to first would
    // give 20 instead of 10.
    first.onPoked.AddListener([&] { first.count += 10; });
    second.onPoked.AddListener([&] { second.count += 20; });
    // Starts capturing before both calls, so a message about the unknown operation would fail the
    // last check.
    engine::LogCapture log;
    object.CallOperation("Poke");
    object.CallOperation("NoSuchOperation");
    EXPECT_EQ(first.count, 10);
    EXPECT_EQ(second.count, 20);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
