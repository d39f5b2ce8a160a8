// Scene files: loading, held-back activation, the change notification, and
// the errors of broken files.
#include <gtest/gtest.h>

#include "engine/content/ObjectTemplate.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/StateDump.h"
#include "tests/engine/object/ObjectTestSupport.h"

using objecttest::Calls;
using engine::Engine;

// Takes every hook from TestRecorder and overrides none itself.
class InheritingRecorder : public TestRecorder {
    // Has no members of its own, so a hook call recorded for it has come through the base class.
    TQ_REFLECT(InheritingRecorder)
};

namespace {

// A layer's number is its place in this list: Default is 0, Ground is 1. "Broken" is listed
// without a file; tests that need it write their own.
const char* kProject = R"({"scenes": ["First", "Second", "Broken"], "layers": ["Default", "Ground"]})";

// Door and Lamp point at each other, so whichever is made first refers to an object further on:
// references can be resolved only once the objects exist. Their events are linked as well: poking
// the door counts up the lamp, whose onCounted counts up the door.
const char* kFirst = R"({
  "objects": [
    {"name": "Door", "position": [1, 2, 3], "components": [
      {"type": "TestRecorder", "label": "door", "count": 2, "other": "Door/Handle", "peer": "Lamp",
       "numbers": [1, 2, 3], "layers": ["Ground", "Default"],
       "onPoked": [{"target": "Lamp", "component": "TestRecorder", "operation": "AddCount", "argument": 5},
                   {"target": "Door/Handle", "component": "SceneObject", "operation": "SetActive", "argument": false}]}
    ], "children": [{"name": "Handle", "layer": "Ground"}]},
    {"name": "Lamp", "components": [{"type": "TestRecorder", "label": "lamp",
       "onCounted": [{"target": "Door", "component": "TestRecorder", "operation": "AddCount", "passArgument": true}]}]}
  ]
})";

// A single object with its own label, so that in the recorded calls "cellar." marks what the
// second scene did.
const char* kSecond = R"({"objects": [{"name": "Cellar", "components": [{"type": "TestRecorder", "label": "cellar"}]}]})";

class SceneLoadTest : public ::testing::Test {
protected:
    // The list of calls is shared by the tests and would still hold those of the test before. The
    // files must be written before the project is loaded. No scene is loaded here, so each test
    // starts in the engine's initial one.
    void SetUp() override {
        Calls().clear();
        folder.Write("project.json", kProject);
        folder.Write("scenes/First.json", kFirst);
        folder.Write("scenes/Second.json", kSecond);
        ASSERT_TRUE(engine.LoadProject());
    }
    objecttest::TempDataFolder folder;
    Engine engine{folder.Config()};
};

TEST_F(SceneLoadTest, FieldsReferencesAndDesignerEventsComeFromTheFile) {
    ASSERT_TRUE(engine.LoadScene("First"));
    auto* door = engine.FindObject("Door")->FindComponent<TestRecorder>();
    auto* lamp = engine.FindObject("Lamp")->FindComponent<TestRecorder>();
    ASSERT_TRUE(door && lamp);
    EXPECT_EQ(door->count, 2);
    EXPECT_EQ(door->numbers, (std::vector<int>{1, 2, 3}));
    // Ground is bit 1 and Default bit 0, so together they give 3, in whatever order the file names
    // them.
    EXPECT_EQ(door->layers.bits, 0b11u) << "layer masks by name";
    EXPECT_EQ(door->other.Get(), engine.FindObject("Handle"));
    // The file gives just the object's name, "Lamp"; the type of the field picks the component on
    // it.
    EXPECT_EQ(door->peer.Get(), lamp);
    EXPECT_EQ(engine.FindObject("Handle")->Layer(), 1);
    EXPECT_EQ(engine.FindObject("Door")->GetTransform().Position(), (engine::Vector3{1, 2, 3}));

    // Poke: the lamp counts 5 and passes its count on to the door; the handle hides.
    door->Poke();
    EXPECT_EQ(lamp->count, 5);
    // The door began at 2 from the file. The lamp's event hands on its new count of 5 while the
    // door's poke is still running, which makes 7.
    EXPECT_EQ(door->count, 7);
    EXPECT_FALSE(engine.FindObject("Door")->FindChild("Handle")->ActiveSelf());
}

TEST_F(SceneLoadTest, TheEventsTraceLogsEachEventFiredWithItsCallsInOrder) {
    ASSERT_TRUE(engine.LoadScene("First"));
    auto* door = engine.FindObject("Door")->FindComponent<TestRecorder>();
    // Switched on after the load and before the poke. No frame has run yet, hence "frame 0" in the
    // expected lines.
    engine.SetTrace({.events = true});
    engine::LogCapture log;
    door->Poke();
    std::vector<std::string> lines;
    // The door's line comes first although the lamp's event fires inside it: an event is logged
    // with its list of calls before the calls are made.
    for (const engine::LogLine& line : log.Lines()) lines.push_back(line.text);
    // The lamp's own event fires inside the door's first call.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[events] Door TestRecorder.onPoked fired at frame 0: Lamp TestRecorder.AddCount(5); "
                         "Door/Handle SceneObject.SetActive(false)",
                         "[events] Lamp TestRecorder.onCounted fired at frame 0: Door TestRecorder.AddCount(the event's argument)",
                     }));
}

TEST_F(SceneLoadTest, SiblingsOfOneNameAreAddressedByIndexInFilesFindsAndDumps) {
    // An index counts only siblings of the same name, from 0. Apple[1] is therefore the shelf's
    // third child, with the pear not counted, and Crate[1] is the scene's third root.
    folder.Write("scenes/Second.json", R"({"objects": [
      {"name": "Shelf", "children": [{"name": "Apple"}, {"name": "Pear"}, {"name": "Apple", "children": [{"name": "Stalk"}]}]},
      {"name": "Crate"}, {"name": "Crate", "children": [{"name": "Lid"}]},
      {"name": "Picker", "components": [{"type": "TestRecorder", "other": "Shelf/Apple[1]/Stalk"}]},
      {"name": "Opener", "components": [{"type": "TestRecorder", "other": "Crate[1]/Lid"}]}]})");
    ASSERT_TRUE(engine.LoadScene("Second"));
    engine::Scene& scene = engine.ActiveScene();
    engine::SceneObject& shelf = *scene.Find("Shelf");
    engine::SceneObject& firstApple = *shelf.Children()[0];
    engine::SceneObject& secondApple = *shelf.Children()[2];
    engine::SceneObject& secondCrate = *scene.Roots()[2];
    struct Case {
        std::string path;
        const engine::SceneObject* expected;
    };
    // A plain name and index 0 mean the same sibling, and an index past the last one finds nothing
    // instead of falling back to another.
    const Case cases[] = {
        {"Shelf/Apple", &firstApple},
        {"Shelf/Apple[0]", &firstApple},
        {"Shelf/Apple[1]", &secondApple},
        {"Shelf/Apple[1]/Stalk", secondApple.Children()[0].get()},
        {"Shelf/Apple[2]", nullptr},
        {"Crate[1]", &secondCrate},
        {"Crate/Lid", secondCrate.Children()[0].get()},  // a plain root name tries each root of that name
        {"Crate[1]/Lid", secondCrate.Children()[0].get()},
    };
    for (const Case& c : cases) EXPECT_EQ(scene.Find(c.path), c.expected) << c.path;
    // References in the scene file go by the same indexed paths as Find does, both below a root
    // and on a root itself.
    EXPECT_EQ(scene.Find("Picker")->FindComponent<TestRecorder>()->other.Get(), secondApple.Children()[0].get());
    EXPECT_EQ(scene.Find("Opener")->FindComponent<TestRecorder>()->other.Get(), secondCrate.Children()[0].get());

    // The dump writes the same paths, so two apples can be told apart.
    EXPECT_EQ(engine::DumpObject(firstApple)["path"], "Shelf/Apple");
    // The first of a name is written without an index, so paths of objects with unique names look
    // the same as plain ones.
    EXPECT_EQ(engine::DumpObject(secondApple)["path"], "Shelf/Apple[1]");
    EXPECT_EQ(engine::DumpObject(*scene.Find("Picker"))["components"][0]["fields"]["other"], "Shelf/Apple[1]/Stalk");
    EXPECT_EQ(secondApple.Path(), "Shelf/Apple") << "log lines keep the plain path";
}

// The loader names a whole row of siblings at once; the names are the ones
// each sibling gives itself, an object waiting to be destroyed passed over.
TEST_F(SceneLoadTest, ARowOfSiblingsIsNamedAsEachNamesItself) {
    engine::Scene& scene = engine.ActiveScene();
    for (const char* name : {"Apple", "Pear", "Apple", "Apple", "Pear"}) engine.CreateObject(name);
    // The destroyed object stays in the row of roots until its destruction is carried out, so five
    // names are still expected below.
    scene.Roots()[2]->Destroy();
    const auto& roots = scene.Roots();
    const std::vector<std::string> names = engine::SceneObject::IndexedNames(roots.data(), roots.size());
    // The dying second Apple has one live Apple before it and is called Apple[1]. It is not
    // counted for those after it, so the next live Apple is Apple[1] as well.
    EXPECT_EQ(names, (std::vector<std::string>{"Apple", "Pear", "Apple[1]", "Apple[1]", "Pear[1]"}));
    ASSERT_EQ(names.size(), roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) EXPECT_EQ(names[i], roots[i]->IndexedName()) << i;
}

TEST_F(SceneLoadTest, HeldBackLoadWaitsAtNinetyPercentAndNotifiesAfterCreation) {
    ASSERT_TRUE(engine.LoadScene("First"));
    // One frame gets the first scene's start-up calls out of the way, so that the frames after it
    // record the regular calls alone.
    engine.RunFrame(1.0f / 60);
    Calls().clear();
    std::vector<std::string> seenAtChange;
    // Copies the calls made up to the moment of the notification, which shows what had already
    // happened when listeners were told.
    engine.activeSceneChanged.Add([&](const std::string& previous, engine::Scene& scene) {
        seenAtChange = Calls();
        seenAtChange.push_back("changed " + previous + " -> " + scene.Name());
    });

    auto load = engine.LoadSceneAsync("Second");
    // Must be set before the next frame, since the load moves on while frames run.
    load->allowActivation = false;
    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    for (int i = 0; i < 5; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(engine.ActiveScene().Name(), "First");
    EXPECT_TRUE(seenAtChange.empty());

    load->allowActivation = true;
    // Drops the calls of the waiting frames, in which the first scene kept running, so the
    // listener sees those of the activating frame alone.
    Calls().clear();
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(engine.ActiveScene().Name(), "Second");
    // The old scene still gets its whole frame. Then its objects are disabled, all of them before
    // the first is destroyed, and the new ones are created and enabled before listeners hear of
    // the change. The cellar gets no frame call until the next frame.
    EXPECT_EQ(seenAtChange, (std::vector<std::string>{"door.Frame", "lamp.Frame", "door.AfterFrame", "lamp.AfterFrame",
                                                      "door.Disabled", "lamp.Disabled", "door.Destroyed",
                                                      "lamp.Destroyed", "cellar.Created", "cellar.Enabled",
                                                      "changed First -> Second"}));
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Calls().back(), "cellar.AfterFrame");
    EXPECT_EQ(engine.FindObject("Door"), nullptr);
}

// A designer event's call: a component argument is the first component of
// the parameter's type, an operation of several parameters gets its
// constants, and a target found when the event fires may be made after the
// scene was loaded.
TEST_F(SceneLoadTest, DesignerCallsBindTypedComponentsSeveralArgumentsAndLateTargets) {
    // The lamp carries an AudioSource ahead of its recorder, so taking the first component of any
    // type would be wrong for Befriend. The radio does not exist, and findOnFire keeps that from
    // failing the load.
    folder.Write("scenes/Calls.json", R"({"objects": [
      {"name": "Door", "components": [{"type": "TestRecorder", "label": "door",
        "onPoked": [{"target": "Door", "component": "TestRecorder", "operation": "Befriend", "argument": "Lamp"},
                    {"target": "Lamp", "component": "TestRecorder", "operation": "Repeat", "arguments": ["ab", 3]},
                    {"target": "Radio", "findOnFire": true, "component": "TestRecorder", "operation": "AddCount",
                     "argument": 4}]}]},
      {"name": "Lamp", "components": [{"type": "AudioSource", "playOnStart": false}, {"type": "TestRecorder"}]}]})");
    // The scene list is replaced and the project loaded again, because a scene outside the list is
    // refused.
    folder.Write("project.json", R"({"scenes": ["Calls", "Second"]})");
    ASSERT_TRUE(engine.LoadProject());
    ASSERT_TRUE(engine.LoadScene("Calls"));
    auto* door = engine.FindObject("Door")->FindComponent<TestRecorder>();
    auto* lamp = engine.FindObject("Lamp")->FindComponent<TestRecorder>();

    engine::LogCapture log;
    door->Poke();
    EXPECT_EQ(door->peer.Get(), lamp) << "the lamp's recorder, not its first component";
    EXPECT_EQ(lamp->label, "ababab");
    door->Poke();
    // The door has been poked twice by now: the second miss is not reported again, and a missing
    // target does not stop the calls listed before it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "the missing radio, once";
    EXPECT_TRUE(log.Contains("no object 'Radio'"));

    // Made on demand and kept across loads, as a singleton is.
    engine::SceneObject& radio = engine.CreateObject("Radio");
    auto& radioRecorder = radio.AddComponent<TestRecorder>();
    radio.KeepAcrossLoads();
    door->Poke();
    // Exactly one call's worth: the earlier misses did not queue anything up, and they did not
    // stop the target from being looked up again.
    EXPECT_EQ(radioRecorder.count, 4);
}

TEST_F(SceneLoadTest, KeptObjectsSurviveALoad) {
    ASSERT_TRUE(engine.LoadScene("First"));
    // Keeping an object moves it out of the loaded scene into a separate one whose IsKept is true.
    // FindObject searches there too, which is why the lamp is still found after the load.
    engine.FindObject("Lamp")->KeepAcrossLoads();
    ASSERT_TRUE(engine.LoadScene("Second"));
    ASSERT_NE(engine.FindObject("Lamp"), nullptr);
    EXPECT_TRUE(engine.FindObject("Lamp")->GetScene()->IsKept());
    EXPECT_EQ(engine.FindObject("Door"), nullptr);
}

// The description also becomes part of the test's name, so it has to be unique and made of
// letters, digits and spaces.
struct BrokenCase {
    const char* what;
    const char* file;
    const char* expected;  // part of the error
};
// Keeps test names stable between discovery and run (the default prints bytes).
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.what; }

class BrokenSceneTest : public SceneLoadTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, StopsTheLoadWithOneErrorAndKeepsTheLoadedScene) {
    ASSERT_TRUE(engine.LoadScene("First"));
    folder.Write("scenes/Broken.json", GetParam().file);
    // Begins after the good scene has loaded, so the single error counted below belongs to the
    // broken file.
    engine::LogCapture log;
    auto load = engine.LoadSceneAsync("Broken");
    // An asynchronous load does its work while frames run, so its failure can be read only after
    // them.
    engine.RunFrame(1.0f / 60);
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(load->Failed());
    EXPECT_NE(load->ErrorMessage().find(GetParam().expected), std::string::npos) << load->ErrorMessage();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(engine.ActiveScene().Name(), "First");
    // The old scene's objects are checked as well as its name: a failed load must not have begun
    // to take the scene down.
    EXPECT_NE(engine.FindObject("Door"), nullptr);
}

// The expected texts show how an error is put together: the file, the object by its path (A/B for
// a child), the component, the field, and for events the index of the call in its list. Nearly
// every case is well-formed JSON with one thing wrong, so the message can be tied to that one
// cause.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"bad json", R"({"objects": [ {"name": "A",, } ]})", "scenes/Broken.json: not valid JSON at line 1"},
        BrokenCase{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                   "scenes/Broken.json: object 'A', component 'Nope': unknown component type"},
        BrokenCase{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "colour": 1}]}]})",
                   "object 'A', component 'TestRecorder', field 'colour': unknown field"},
        BrokenCase{"wrong value type",
                   R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestRecorder", "count": "many"}]}]}]})",
                   "object 'A/B', component 'TestRecorder', field 'count': expected a whole number"},
        BrokenCase{"reference to nothing", R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "other": "Ghost"}]}]})",
                   "field 'other': reference to nothing: no object 'Ghost'"},
        BrokenCase{"layer mask naming no layer",
                   R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "layers": ["Ground", "Sky"]}]}]})",
                   "field 'layers': 'Sky' is not a layer of the project"},
        BrokenCase{"unknown operation",
                   R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "onPoked": [{"target": "A", "component": "TestRecorder", "operation": "Explode"}]}]}]})",
                   "field 'onPoked': [0]: unknown operation 'Explode' of TestRecorder"},
        BrokenCase{"wrong number of arguments",
                   R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "onPoked": [{"target": "A", "component": "TestRecorder", "operation": "AddCount"}]}]}]})",
                   "wrong number of arguments"},
        BrokenCase{"component argument of a type the object lacks",
                   R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "onPoked": [{"target": "A", "component": "TestRecorder", "operation": "Befriend", "argument": "B"}]}]},
                                   {"name": "B", "components": [{"type": "AudioSource"}]}]})",
                   "scenes/Broken.json: object 'A', component 'TestRecorder', field 'onPoked': [0]: object 'B' has no TestRecorder"},
        BrokenCase{"too few constants for the operation",
                   R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "onPoked": [{"target": "A", "component": "TestRecorder", "operation": "Repeat", "arguments": ["x"]}]}]}]})",
                   "wrong number of arguments: operation 'Repeat' takes 2 (string, int)"},
        BrokenCase{"argument of the wrong type",
                   R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "onPoked": [{"target": "A", "component": "SceneObject", "operation": "SetActive", "argument": "yes"}]}]}]})",
                   "argument: expected true or false"},
        BrokenCase{"unknown template", R"({"objects": [{"name": "A", "template": "Missing"}]})",
                   "templates/Missing.json: file not found"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in the names of parameterized
        // tests: "bad json" becomes "bad_json".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(SceneLoadTest, SceneNamesOutsideTheSceneListAreRefused) {
    // A real, well-formed scene file one level above the scenes folder. If a name were followed as
    // a path, loading "../secret" would succeed, so the refusal cannot be put down to a missing
    // file.
    folder.Write("secret.json", R"({"objects": []})");
    for (const char* name : {"../secret", "scenes/../../secret", "/etc/passwd", "Unlisted", ""}) {
        engine::LogCapture log;
        auto result = engine.LoadScene(name);
        EXPECT_FALSE(result) << name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << name;
    }
    // No scene was loaded in this test, so the one the engine starts with must still be active.
    EXPECT_EQ(engine.ActiveScene().Name(), "Untitled");
}

TEST_F(SceneLoadTest, TemplatesAreInstantiatedWithTheirOwnReferences) {
    // The reference begins at the template's own root, so it has to lead to the lid of the
    // instance just made.
    folder.Write("templates/Crate.json", R"({"name": "Crate", "components": [{"type": "TestRecorder", "label": "crate", "other": "Crate/Lid"}],
                                            "children": [{"name": "Lid"}]})");
    auto crate = engine.Service<engine::TemplateLibrary>().Load("Crate");
    ASSERT_TRUE(crate) << crate.Message();
    engine::SceneObject* made = (*crate)->Instantiate({4, 5, 0});
    ASSERT_NE(made, nullptr);
    auto* recorder = made->FindComponent<TestRecorder>();
    EXPECT_EQ(recorder->other.Get(), made->FindChild("Lid"));
    EXPECT_EQ(made->GetTransform().Position(), (engine::Vector3{4, 5, 0}));
    // The label comes from the template, so its showing up in this call means that fields are
    // filled in before the creation hook runs.
    EXPECT_EQ(Calls().front(), "crate.Created");

    // The template reaches itself through a child. That is reported as a cycle, not as nesting
    // that went too deep.
    folder.Write("templates/Loop.json", R"({"name": "Loop", "children": [{"name": "Again", "template": "Loop"}]})");
    auto loop = engine.Service<engine::TemplateLibrary>().Load("Loop");
    ASSERT_FALSE(loop);
    EXPECT_NE(loop.Message().find("contains itself"), std::string::npos) << loop.Message();
}

}  // namespace

namespace {

// Keeps its object across scene loads as soon as it is created, as the
// game's persistent controllers do.
class KeepsItselfOnCreation : public engine::Component {
protected:
    // Takes the object out of the scene's row of roots while the scene is still starting its
    // objects, which is the situation the next test needs.
    void OnCreated() override { Object().KeepAcrossLoads(); }
};

}  // namespace

// Registration lets a scene file name the type. The body is empty because there are no fields or
// operations to declare.
TQ_REGISTER_COMPONENT(KeepsItselfOnCreation, engine::Component) {}

namespace {

TEST_F(SceneLoadTest, ARootThatLeavesTheSceneWhileStartingDoesNotSkipTheNextRoot) {
    // "Broken" is used here just as a listed name; the scene itself is valid. When the controller
    // leaves, the button moves from index 1 to index 0, so a plain walk by index would step past
    // it.
    folder.Write("scenes/Broken.json", R"({"objects": [
        {"name": "Controller", "components": [{"type": "KeepsItselfOnCreation"}]},
        {"name": "Button", "components": [{"type": "TestRecorder", "label": "button"}]}]})");
    ASSERT_TRUE(engine.LoadScene("Broken"));
    EXPECT_TRUE(engine.FindObject("Controller")->GetScene()->IsKept());
    // An exact match, so it also catches a button that is started twice.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"button.Created", "button.Enabled"}));
}

// Loads with no frame between them (tools, tests): the first frame after
// them starts only what is still there, whatever left in between.
TEST_F(SceneLoadTest, LoadsWithoutAFrameBetweenThemStartOnlyWhatIsStillThere) {
    ASSERT_TRUE(engine.LoadScene("First"));
    engine.FindObject("Lamp")->KeepAcrossLoads();
    ASSERT_TRUE(engine.LoadScene("Second"));
    // The lamp waits for its first frame behind the cellar; it goes back
    // into the loaded scene and leaves with it.
    engine.FindObject("Lamp")->SetParent(engine.FindObject("Cellar"), false);
    ASSERT_TRUE(engine.LoadScene("First"));
    // Leaves out the creation calls of the three loads; what follows is the first frame alone.
    Calls().clear();
    engine.RunFrame(1.0f / 60);
    std::vector<std::string> started;
    for (const std::string& call : Calls())
        if (call.ends_with(".FirstFrame")) started.push_back(call);
    // One lamp.FirstFrame, that of the lamp just loaded. The earlier lamp went with the cellar it
    // was put under, and would otherwise add a second one; the cellar's own would show up as well.
    EXPECT_EQ(started, (std::vector<std::string>{"door.FirstFrame", "lamp.FirstFrame"}));
}

TEST_F(SceneLoadTest, UnloadRunsInheritedDestroyStepsWhileTheOtherObjectsStillAnswer) {
    ASSERT_TRUE(engine.LoadScene("First"));
    engine::Ref<TestRecorder> lamp = engine.FindObject("Lamp")->FindComponent<TestRecorder>()->SelfRef<TestRecorder>();
    // Set before the component is added, since no scene file supplies a label for an object made
    // in code.
    objecttest::PendingLabel() = "heir";
    auto& heir = engine.CreateObject("Heir").AddComponent<InheritingRecorder>();
    // A reference of the base type to the derived component must be emptied just as one of the
    // exact type is.
    engine::Ref<TestRecorder> heirRef = heir.SelfRef<TestRecorder>();
    bool lampAnsweredWhileDestroyed = false;
    // The lamp's Destroyed hook has already run when the heir's does, and the lamp must still be
    // reachable with its fields intact: objects are released after the hooks of the whole scene,
    // not one by one.
    heir.onHook = [&](TestRecorder&, const char* hook) {
        if (std::string(hook) == "Destroyed") lampAnsweredWhileDestroyed = lamp && lamp->label == "lamp";
    };
    engine.RunFrame(1.0f / 60);
    Calls().clear();

    ASSERT_TRUE(engine.LoadScene("Second"));
    // The heir was made last and comes last in both passes. Its hooks are all inherited, so these
    // entries also show that inherited ones are called on unload.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"door.Disabled", "lamp.Disabled", "heir.Disabled", "door.Destroyed",
                                                 "lamp.Destroyed", "heir.Destroyed", "cellar.Created",
                                                 "cellar.Enabled"}));
    EXPECT_TRUE(lampAnsweredWhileDestroyed);
    // Once the load has returned, references to the old scene's components are empty instead of
    // pointing at what was there.
    EXPECT_TRUE(lamp.IsNone());
    EXPECT_TRUE(heirRef.IsNone());
}

}  // namespace

TQ_REGISTER_COMPONENT(InheritingRecorder, TestRecorder) {}
