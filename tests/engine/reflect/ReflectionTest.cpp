// Fields and operations by name, as scene files, stored calls and the state
// dump use them.
#include <gtest/gtest.h>

#include "engine/object/OperationCall.h"
#include "engine/core/StateDump.h"
#include "engine/object/StoredCall.h"
#include "tests/engine/object/ObjectTestSupport.h"

using engine::Engine;
using engine::TypeRegistry;
using engine::Value;

// A contract that components implement, named by a field and an operation
// argument instead of a component class.
class ITestGreeter {
public:
    // Virtual because implementers may be destroyed through the interface. The interface knows
    // nothing of components, so a reference to it must be matched by what a component implements.
    virtual ~ITestGreeter() = default;
    virtual std::string Greeting() const = 0;
};

// Joins the two sides: as a component it can be placed on an object, and as an ITestGreeter it can
// be the target of a reference that names only the interface.
class TestGreeter : public engine::Component, public ITestGreeter {
    TQ_REFLECT(TestGreeter)
public:
    std::string Greeting() const override { return "hello"; }
};

class TestListener : public engine::Component {
    TQ_REFLECT(TestListener)
public:
    // An empty reference gives "nothing", so a test can tell a call that arrived without its
    // argument from one that never came, which leaves heard empty.
    void Listen(engine::Ref<ITestGreeter> from) { heard = from ? from->Greeting() : "nothing"; }
    engine::Ref<ITestGreeter> greeter;
    std::string heard;
};

// Nothing to expose, but the registration is still needed: it makes the type name known, so that a
// scene file can place the component.
TQ_REGISTER_COMPONENT(TestGreeter, engine::Component) {}

// heard is left out, as tests read it directly. The field and the argument of Listen both have the
// interface as their type, which covers both ways a reference is read from a scene.
TQ_REGISTER_COMPONENT(TestListener, engine::Component) {
    type.Field("greeter", &TestListener::greeter);
    type.Operation("Listen", &TestListener::Listen);
}

namespace {

TEST(ReflectionTest, OperationsAreCalledByNameWithConvertedArguments) {
    Engine engine;
    engine::SceneObject& object = engine.CreateObject("Target");
    auto& recorder = object.AddComponent<TestRecorder>();

    const engine::TypeInfo* type = TypeRegistry::Find("TestRecorder");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Base(), TypeRegistry::Find("Component"));
    const engine::OperationInfo* twice = type->FindOperation("Twice");
    ASSERT_NE(twice, nullptr);
    // The parameter kinds are derived from the method's signature, here one int. The constness and
    // the return type do not show in the list.
    EXPECT_EQ(twice->parameters, (std::vector<engine::ValueKind>{engine::ValueKind::Int}));
    Value argument = 21;
    // The call goes through the base class pointer and a span over a single value. The span does
    // not own the value, so argument has to outlive the call. The result comes back as a Value
    // holding 21 * 2.
    Value result = twice->invoke(static_cast<engine::Component*>(&recorder), std::span<const Value>(&argument, 1));
    EXPECT_EQ(std::get<int>(result), 42);

    // Inherited operations are found through the base.
    auto setEnabled = engine::FindOperationTarget(object, "TestRecorder", "SetEnabled");
    ASSERT_NE(setEnabled.operation, nullptr);
    Value no = false;
    // The recorder's registration does not list SetEnabled. The look-up returns the operation
    // together with the instance it belongs to, and the two have to be used as a pair.
    setEnabled.operation->invoke(setEnabled.instance, std::span<const Value>(&no, 1));
    EXPECT_FALSE(recorder.Enabled());
}

TEST(ReflectionTest, StoredCallReturnsTheResultAndLogsAMissingTarget) {
    Engine engine;
    engine::SceneObject& object = engine.CreateObject("Target");
    object.AddComponent<TestRecorder>();
    // The call names just the object and the operation, not the component, so the component has to
    // be found by what it offers.
    engine::StoredCall call{object.SelfRef(), "Twice", {Value(4)}};
    EXPECT_EQ(std::get<int>(call.Invoke()), 8);

    engine::LogCapture log;
    // The object and the operation do exist, only the argument is missing. Such a call must not
    // run the method: it returns the empty value and logs exactly one error.
    engine::StoredCall missing{object.SelfRef(), "Twice", {}};
    EXPECT_TRUE(std::holds_alternative<std::monostate>(missing.Invoke()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(ReflectionTest, StateDumpReadsFieldsAndProperties) {
    Engine engine;
    engine::SceneObject& object = engine.CreateObject("Counter");
    auto& recorder = object.AddComponent<TestRecorder>();
    // Sets count to 0 + 3. The dump shows it twice, once read from the field and once through the
    // Count getter, so both paths are checked with one value.
    recorder.AddCount(3);
    nlohmann::json dump = engine::DumpObject(object);
    EXPECT_EQ(dump["path"], "Counter");
    EXPECT_EQ(dump["components"][0]["type"], "TestRecorder");
    EXPECT_EQ(dump["components"][0]["fields"]["count"], 3);
    EXPECT_EQ(dump["components"][0]["properties"]["Count"], 3);
}

// The greeter is the object's second component: the reference takes the
// first one that implements the interface.
TEST(ReflectionTest, FieldsAndArgumentsCanNameAComponentByAnInterfaceItImplements) {
    objecttest::TempDataFolder folder;
    folder.Write("project.json", R"({"scenes": ["Room", "Broken"]})");
    // Each reference is written as the name of an object. In Bell the recorder comes first and
    // does not implement the interface, so the search has to pass over it. The poke event of Ear
    // carries the same name as the argument of Listen.
    folder.Write("scenes/Room.json", R"({"objects": [
        {"name": "Bell", "components": [{"type": "TestRecorder"}, {"type": "TestGreeter"}]},
        {"name": "Ear", "components": [{"type": "TestListener", "greeter": "Bell"},
          {"type": "TestRecorder", "onPoked": [{"target": "Ear", "component": "TestListener", "operation": "Listen", "argument": "Bell"}]}]}]})");
    // The same reference, but this Bell has no greeter. The object is found and the component is
    // not, which must fail the load.
    folder.Write("scenes/Broken.json", R"({"objects": [
        {"name": "Bell", "components": [{"type": "TestRecorder"}]},
        {"name": "Ear", "components": [{"type": "TestListener", "greeter": "Bell"}]}]})");
    Engine engine(folder.Config());
    ASSERT_TRUE(engine.LoadProject());
    ASSERT_TRUE(engine.LoadScene("Room"));

    auto* listener = engine.FindObject("Ear")->FindComponent<TestListener>();
    const auto* greeter = engine.FindObject("Bell")->FindComponent<TestGreeter>();
    ASSERT_TRUE(listener && greeter);
    // The two pointers have different types. The greeter is converted to its interface part before
    // they are compared, so a reference that kept the address of the whole component would not
    // match.
    EXPECT_EQ(listener->greeter.Get(), greeter);
    // The dump writes the reference as the object's name, the same form the scene file uses.
    EXPECT_EQ(engine::DumpObject(listener->Object())["components"][0]["fields"]["greeter"], "Bell");
    // Runs the whole chain: the event invokes the stored call, "Bell" is turned into a reference
    // to the interface, and Listen asks it for its greeting. An unresolved argument would leave
    // "nothing".
    engine.FindObject("Ear")->FindComponent<TestRecorder>()->Poke();
    EXPECT_EQ(listener->heard, "hello");

    engine::LogCapture log;
    auto broken = engine.LoadScene("Broken");
    ASSERT_FALSE(broken);
    // The message has to name the field, the object and the reason, so that whoever wrote the
    // scene can find the spot.
    EXPECT_NE(broken.Message().find("field 'greeter': object 'Bell' has no component of the referenced type"),
              std::string::npos)
        << broken.Message();
}

}  // namespace
