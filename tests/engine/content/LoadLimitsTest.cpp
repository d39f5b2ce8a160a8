// What one load may build: chains of templates nest only so deep, and one
// scene or template load makes only so many objects; beyond either the load
// is refused by name, quickly, before the stack or the memory runs out.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/BuildLimits.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/Project.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

// Name("C", 3) gives "C3". The same text serves as a template's file name and as the name other
// templates refer to it by, so the two cannot drift apart.
std::string Name(const char* stem, int index) { return stem + std::to_string(index); }

class LoadLimitsTest : public ::testing::Test {
protected:
    // The extra text is pasted inside the JSON object after the layers, so it must bring its own
    // leading comma, as the budget test's does. The scene "Big" is listed here before its file
    // exists; the tests write it later.
    void Project(const std::string& extra = "") {
        folder.Write("project.json", R"({"scenes": ["Big"], "layers": ["Default"])" + extra + "}");
        ASSERT_TRUE(engine.LoadProject());
    }
    // C0 holds C1 as a child, C1 holds C2, ..., the last holds nothing.
    void Chain(int length) {
        // Chain(3) writes C0 naming C1, C1 naming C2, and C2 with an empty child list. Files of an
        // earlier chain stay on disk, so lengths are tried in rising order and each run rewrites
        // the previous run's last link.
        for (int i = 0; i < length; ++i)
            folder.Write("templates/" + Name("C", i) + ".json",
                         R"({"name": "Link", "children": [)" +
                             (i + 1 < length ? R"({"template": ")" + Name("C", i + 1) + R"("})" : std::string()) + "]}");
    }
    // An empty string stands for success, so a test can compare with "" or search the refusal's
    // text.
    std::string LoadTemplate(const std::string& name) {
        auto made = engine.Service<engine::TemplateLibrary>().Load(name);
        return made ? "" : made.Message();
    }
    std::string LoadScene() {
        auto scene = engine::SceneLoader(engine).BuildScene("Big");
        return scene ? "" : scene.Message();
    }

    // Must stay above the engine: members are made in the order they are declared, and the
    // engine's initializer already asks the folder for its configuration.
    coretest::TempDataFolder folder;
    engine::Engine engine{folder.Config()};
};

TEST_F(LoadLimitsTest, TemplateChainsDeeperThanTheLimitAreRefusedNamingTheChain) {
    Project();
    struct Case {
        int length;
        bool loads;
    } cases[] = {
        {engine::kMaxTemplateNesting, true},
        {engine::kMaxTemplateNesting + 1, false},
        // Overflowed the stack before there was a limit.
        {5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // A new engine for each length, so that no template loaded for the previous chain can
        // answer for the files rewritten below.
        engine::Engine fresh{folder.Config()};
        ASSERT_TRUE(fresh.LoadProject());
        Chain(c.length);
        auto made = fresh.Service<engine::TemplateLibrary>().Load("C0");
        if (c.loads) {
            ASSERT_TRUE(made) << made.Message();
            auto built = (*made)->Build(fresh);
            ASSERT_TRUE(built) << built.Message();
            // Each template makes one object, so 16 chained templates end 15 steps below the root.
            // Counting down the first children shows that the whole chain was built, not cut
            // short.
            int depth = 0;
            for (const engine::SceneObject* object = built->get(); !object->Children().empty();
                 object = object->Children().front().get())
                ++depth;
            EXPECT_EQ(depth, c.length - 1);
            continue;
        }
        ASSERT_FALSE(made);
        // With the limit at 16 this is "C16", the seventeenth template counted from C0. Both
        // refused lengths stop there, so they share one expected message. The texts below spell
        // out 16 and C15, and must change together with the constant.
        const std::string deepest = Name("C", engine::kMaxTemplateNesting);
        EXPECT_NE(made.Message().find("templates/" + deepest + ".json: templates nested more than 16 deep: 'C0' > 'C1' > "),
                  std::string::npos)
            << made.Message();
        EXPECT_NE(made.Message().find("'C15' > '" + deepest + "'"), std::string::npos) << made.Message();
    }

    // From a scene, the same refusal.
    folder.Write("scenes/Big.json", R"({"objects": [{"template": "C0"}]})");
    // The files of the longest chain are still on disk, now reached through the fixture's own
    // engine.
    EXPECT_NE(LoadScene().find("templates nested more than 16 deep"), std::string::npos);
}

// Templates that hold two copies of the next double at each step: 2^30
// objects never finished before there was a budget.
TEST_F(LoadLimitsTest, TheObjectBudgetRefusesALoadThatWouldMakeMore) {
    Project(R"(, "maxObjectsPerLoad": 1000)");
    // D12 makes 1 object, D11 makes 3, and each step up doubles that and adds one: 255 for D5,
    // 8191 for D0. Thirteen levels stay within the nesting limit, so what refuses D0 is the
    // budget.
    for (int i = 0; i < 12; ++i)
        folder.Write("templates/" + Name("D", i) + ".json",
                     R"({"name": "Half", "children": [{"template": ")" + Name("D", i + 1) + R"("}, {"template": ")" +
                         Name("D", i + 1) + R"("}]})");
    folder.Write("templates/D12.json", R"({"name": "Leaf"})");
    const std::string refused = LoadTemplate("D0");
    EXPECT_NE(refused.find("more objects than the 1000 one load may make (the project's 'maxObjectsPerLoad')"),
              std::string::npos)
        << refused;
    // A reverse search from position 0 can match only at the very start, so this tests a prefix.
    // Which of the D files hits the limit is left open.
    EXPECT_EQ(refused.rfind("templates/D", 0), 0u) << "names the file where the budget ran out: " << refused;
    EXPECT_EQ(LoadTemplate("D5"), "") << "a smaller part of the tree fits";

    struct Case {
        int objects;
        bool loads;
    } cases[] = {{1000, true}, {1001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        std::string objects;
        // Names count from 0, so the object one too many for a budget of 1000 is O1000, the one
        // named in the error below.
        for (int i = 0; i < c.objects; ++i) objects += (i ? ", " : "") + std::string(R"({"name": "O)") + std::to_string(i) + "\"}";
        folder.Write("scenes/Big.json", R"({"objects": [)" + objects + "]}");
        const std::string message = LoadScene();
        if (c.loads)
            EXPECT_EQ(message, "");
        else
            EXPECT_EQ(message, "scenes/Big.json: object 'O1000': more objects than the 1000 one load may make (the "
                               "project's 'maxObjectsPerLoad')");
    }
}

TEST(ProjectObjectBudgetTest, IsAGenerousDefaultOrAWholeNumberInRange) {
    coretest::TempDataFolder folder;
    struct Case {
        const char* setting;
        // Zero can stand for a refusal because the smallest budget a project may set is 1. The
        // first case sets nothing and gets the default.
        std::size_t expected;  // 0: refused
    } cases[] = {
        {"", 200000}, {R"(, "maxObjectsPerLoad": 5)", 5}, {R"(, "maxObjectsPerLoad": 0)", 0},
        {R"(, "maxObjectsPerLoad": 2.5)", 0}, {R"(, "maxObjectsPerLoad": "many")", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        folder.Write("project.json", std::string(R"({"scenes": ["A"])") + c.setting + "}");
        auto project = engine::Project::Load(folder.root / "data" / "project.json");
        if (c.expected == 0) {
            ASSERT_FALSE(project);
            EXPECT_NE(project.Message().find("'maxObjectsPerLoad': expected a whole number from 1 to 100000000"),
                      std::string::npos);
        } else {
            ASSERT_TRUE(project) << project.Message();
            EXPECT_EQ(project->maxObjectsPerLoad, c.expected);
        }
    }
}

}  // namespace
