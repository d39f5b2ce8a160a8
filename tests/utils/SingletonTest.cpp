// The singleton bases: instances made on demand, from a template and from an
// asset; duplicates, creation order and the state left after destruction.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/object/Scene.h"
#include "tests/game/GameTestSupport.h"
#include "utils/SingletonAsset.h"
#include "utils/SingletonBaseBehaviour.h"
#include "utils/SingletonFromResource.h"

namespace singletontest {
// Every hook call as "<object name>.<hook>".
inline std::vector<std::string>& Calls() {
    // Built on the first call and alive until the program ends, so entries carry over from one
    // test to the next unless they are cleared.
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace singletontest

// Expands to the three overrides inside a class body. The object's name is read at the time of the
// call, which lets one log tell instances apart: a component on the object "First" logs
// "First.OnInitialize".
#define SINGLETON_HOOKS                                                                                    \
    void OnInitialize() override { singletontest::Calls().push_back(Object().Name() + ".OnInitialize"); }   \
    void OnAwake() override { singletontest::Calls().push_back(Object().Name() + ".OnAwake"); }             \
    void OnDestroyMessage() override { singletontest::Calls().push_back(Object().Name() + ".OnDestroyMessage"); }

// Overrides none of the policy hooks, so it shows the base's defaults: an instance is made on
// demand and survives scene loads.
class OnDemandSingleton : public VeskUtils::SingletonBaseBehaviour<OnDemandSingleton> {
    TQ_REFLECT(OnDemandSingleton)
protected:
    SINGLETON_HOOKS
};
TQ_REGISTER_COMPONENT(OnDemandSingleton, engine::Component) {}

class PlacedOnlySingleton : public VeskUtils::SingletonBaseBehaviour<PlacedOnlySingleton> {
    TQ_REFLECT(PlacedOnlySingleton)
protected:
    // With this false, a read that finds no placed component yields an empty handle instead of
    // making an object.
    bool AllowCreateOnDemand() const override { return false; }
    SINGLETON_HOOKS
};
TQ_REGISTER_COMPONENT(PlacedOnlySingleton, engine::Component) {}

class SceneBoundSingleton : public VeskUtils::SingletonBaseBehaviour<SceneBoundSingleton> {
    TQ_REFLECT(SceneBoundSingleton)
protected:
    // With this true, the on-demand instance lives in an ordinary scene and goes when another
    // scene is loaded.
    bool DestroyOnload() const override { return true; }
    SINGLETON_HOOKS
};
TQ_REGISTER_COMPONENT(SceneBoundSingleton, engine::Component) {}

// Its template is looked up by the type name, here templates/ResourceSingleton.json, so renaming
// the class means renaming that file too.
class ResourceSingleton : public VeskUtils::SingletonFromResource<ResourceSingleton> {
    TQ_REFLECT(ResourceSingleton)
protected:
    SINGLETON_HOOKS
};
TQ_REGISTER_COMPONENT(ResourceSingleton, engine::Component) {}

class TestSettings : public VeskUtils::SingletonAsset<TestSettings> {
    TQ_REFLECT(TestSettings)
public:
    float volume = 1;
    int initializations = 0;

protected:
    // Counts runs, so a test can tell one load shared by two reads from two loads.
    void OnInitialized() override { ++initializations; }
};
// Registers volume alone, the one field the test's JSON sets; initializations stays a plain
// counter.
TQ_REGISTER_ASSET(TestSettings, "settings") { type.Field("volume", &TestSettings::volume); }

namespace {

using singletontest::Calls;
using Strings = std::vector<std::string>;

// Gives each test an engine with a loaded project of two empty scenes, so the objects found later
// come from the test or from a singleton.
class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        // The log is static and may still hold the hooks of the previous test.
        Calls().clear();
        folder.Write("project.json", R"({"scenes": ["Menu", "Level"]})");
        folder.Write("scenes/Menu.json", R"({"objects": []})");
        folder.Write("scenes/Level.json", R"({"objects": []})");
        engine = std::make_unique<engine::Engine>(folder.Config());
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(engine->LoadProject());
        EXPECT_TRUE(engine->LoadScene("Menu"));
    }
    template <class T>
    T& Place(const std::string& name) {
        return engine->CreateObject(name).AddComponent<T>();
    }
    // Tests run a frame after a destruction before they look for the object or read the instance
    // again.
    void NextFrame() { engine->RunFrame(1.0f / 60); }

    // Declared before engine, so it is destroyed after it and the files outlast the engine that
    // uses them.
    gametest::TempFolder folder;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SingletonTest, FirstReadMakesAnInstanceOnDemand) {
    OnDemandSingleton* made = OnDemandSingleton::Instance().Get();

    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Object().Name(), "SingletonInstance");
    EXPECT_EQ(Calls(), (Strings{"SingletonInstance.OnInitialize", "SingletonInstance.OnAwake"}));
    EXPECT_EQ(OnDemandSingleton::Instance().Get(), made);
    // Still two entries: the second read found the instance and ran no hook.
    EXPECT_EQ(Calls().size(), 2u);

    ASSERT_TRUE(engine->LoadScene("Level"));
    EXPECT_EQ(OnDemandSingleton::Instance().Get(), made);
    // A kept scene is not replaced by a load, which is why the same pointer is still valid in
    // "Level".
    EXPECT_TRUE(made->Object().GetScene()->IsKept());
}

TEST_F(SingletonTest, LaterComponentDestroysItsOwnObject) {
    OnDemandSingleton& first = Place<OnDemandSingleton>("First");
    Place<OnDemandSingleton>("Second");
    NextFrame();

    EXPECT_EQ(OnDemandSingleton::Instance().Get(), &first);
    EXPECT_EQ(engine->FindObject("Second"), nullptr);
    // "Second" logs its destruction only. A duplicate is turned away before it is initialised or
    // awakened, so those hooks may assume they run on the one instance.
    EXPECT_EQ(Calls(), (Strings{"First.OnInitialize", "First.OnAwake", "Second.OnDestroyMessage"}));
}

TEST_F(SingletonTest, NoInstanceWhenOnDemandIsNotAllowed) {
    EXPECT_FALSE(PlacedOnlySingleton::Instance());
    NextFrame();
    // An empty handle alone would not prove that nothing was made, so the default object name is
    // looked up as well.
    EXPECT_EQ(engine->FindObject("SingletonInstance"), nullptr);

    // One placed by the designer is still taken up, and initialised.
    Calls().clear();
    PlacedOnlySingleton& placed = Place<PlacedOnlySingleton>("Placed");
    EXPECT_EQ(PlacedOnlySingleton::Instance().Get(), &placed);
    EXPECT_EQ(Calls(), (Strings{"Placed.OnInitialize", "Placed.OnAwake"}));
}

TEST_F(SingletonTest, AfterDestructionTheNextReadInitializesAgain) {
    OnDemandSingleton::Instance()->Object().Destroy();
    // Lets the destruction finish, so that the next read has to make a new instance.
    NextFrame();
    OnDemandSingleton* again = OnDemandSingleton::Instance().Get();

    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Calls(), (Strings{"SingletonInstance.OnInitialize", "SingletonInstance.OnAwake",
                                "SingletonInstance.OnDestroyMessage", "SingletonInstance.OnInitialize",
                                "SingletonInstance.OnAwake"}));
}

// Static state outlives an engine; the next engine's first read starts over.
TEST_F(SingletonTest, NextEngineStartsOver) {
    ASSERT_TRUE(OnDemandSingleton::Instance());
    // Needed before the assignment below: make_unique would otherwise build the second engine
    // while the first is still alive.
    engine.reset();
    engine = std::make_unique<engine::Engine>(folder.Config());
    // Drops the first instance's hooks, so the pair checked below can only come from the second
    // engine. That engine has loaded no project or scene, and making an instance on demand works
    // all the same.
    Calls().clear();

    ASSERT_TRUE(OnDemandSingleton::Instance());
    EXPECT_EQ(Calls(), (Strings{"SingletonInstance.OnInitialize", "SingletonInstance.OnAwake"}));
}

TEST_F(SingletonTest, DestroyOnloadInstanceGoesWithItsScene) {
    SceneBoundSingleton* first = SceneBoundSingleton::Instance().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Object().GetScene()->IsKept());

    ASSERT_TRUE(engine->LoadScene("Level"));
    SceneBoundSingleton* second = SceneBoundSingleton::Instance().Get();
    ASSERT_NE(second, nullptr);
    // Compares the log rather than the two pointers, since a new component may be given the
    // address of the destroyed one.
    EXPECT_EQ(Calls(), (Strings{"SingletonInstance.OnInitialize", "SingletonInstance.OnAwake",
                                "SingletonInstance.OnDestroyMessage", "SingletonInstance.OnInitialize",
                                "SingletonInstance.OnAwake"}));
}

TEST_F(SingletonTest, ResourceInstanceIsMadeFromItsTemplateAndKept) {
    // Written after the project was loaded; the template is still found, as it is looked up at the
    // first read.
    folder.Write("templates/ResourceSingleton.json",
                 R"({"name": "Helper", "components": [{"type": "ResourceSingleton"}]})");

    ResourceSingleton* made = ResourceSingleton::Instance().Get();

    ASSERT_NE(made, nullptr);
    // The name comes from the template, not from the "SingletonInstance" used for objects made
    // without one.
    EXPECT_EQ(made->Object().Name(), "Helper");
    EXPECT_TRUE(made->Object().GetScene()->IsKept());
    EXPECT_EQ(Calls(), (Strings{"Helper.OnInitialize", "Helper.OnAwake"}));
    EXPECT_EQ(ResourceSingleton::Instance().Get(), made);

    // The duplicate rule holds for a component added by hand next to an instance made from a
    // template.
    Place<ResourceSingleton>("Duplicate");
    NextFrame();
    EXPECT_EQ(engine->FindObject("Duplicate"), nullptr);
    EXPECT_EQ(ResourceSingleton::Instance().Get(), made);
}

TEST_F(SingletonTest, ResourceInstanceWithoutATemplateIsNone) {
    engine::LogCapture log;
    EXPECT_FALSE(ResourceSingleton::Instance());
    // One read without a template reports exactly one error and returns an empty handle.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(SingletonTest, AssetInstanceIsLoadedByItsTypeName) {
    // There is no file yet, so the read gives null. That miss is not remembered: the read after
    // the write below succeeds.
    EXPECT_EQ(TestSettings::Instance(), nullptr);
    folder.Write("settings/TestSettings.json", R"({"volume": 0.5})");

    std::shared_ptr<TestSettings> settings = TestSettings::Instance();
    ASSERT_NE(settings, nullptr);
    // 0.5 differs from the member's initial 1, so it must come from the file, and it is exact in
    // binary, so plain equality works.
    EXPECT_EQ(settings->volume, 0.5f);
    EXPECT_EQ(TestSettings::Instance(), settings);
    EXPECT_EQ(settings->initializations, 1);

    // Held weakly: it goes with the engine's library, not with a stale handle.
    settings.reset();
    engine.reset();
    // The file is still on disk, but without an engine there is no library to load it from.
    EXPECT_EQ(TestSettings::Instance(), nullptr);
}

}  // namespace
