// Hostile and careless content: every file the game reads gets a named
// error (the file, the place, what is wrong), never a crash, a hang or an
// error line the size of the file.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/JsonFile.h"
#include "engine/content/Asset.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Preferences.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/InputScript.h"
#include "game/ItemData.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

// Feeds broken or outsized files to the loaders and checks the error that comes back. Each case is
// one file: the fixture writes it into a temporary data folder, loads the project, then loads that
// file as a scene, a template or an item according to its path, and the test compares the start of
// the message. Separate tests below cover input scripts and stored preferences, where a bad
// preferences file leads to defaults and a log line instead of a failure. The helpers here build
// the larger texts.
std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// `depth` objects, each the only child of the one before.
std::string DeepChildren(std::size_t depth) {
    // Each object adds two levels, itself and its array of children, so a depth of 20000 nests
    // about 40000 deep. The innermost array stays empty.
    return R"({"objects": [)" + Repeat(R"({"name": "A", "children": [)", depth) + Repeat("]}", depth) + "]}";
}

std::string OneObject(const std::string& object) { return R"({"objects": [)" + object + "]}"; }

// The content may be megabytes long, so it is the short label that names the test.
struct Case {
    const char* what;
    std::string file;      // under the data folder
    std::string content;
    std::string message;   // the error, from its start
};

// GoogleTest finds this by its name and uses it to print a parameter; without it the raw bytes of
// the struct would be printed.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class HostileContentTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        folder.Write("project.json", R"({"scenes": ["Hostile"], "layers": ["Default"]})");
        folder.Write("items/Plain.json", R"({"spriteColor": [1, 1, 1, 1]})");
        folder.Write(GetParam().file, GetParam().content);
        // The project has to load although the case's file is already in place and broken: the
        // error is expected from Load, not from here.
        ASSERT_TRUE(engine.LoadProject());
    }
    // Loads the case's file the way the game would and returns its error.
    std::string Load() {
        const std::string& file = GetParam().file;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the path begins with the folder.
        if (file.rfind("scenes/", 0) == 0) {
            auto scene = engine::SceneLoader(engine).BuildScene("Hostile");
            // Success gives an empty string, which differs from every expected message, so a file
            // that loads after all fails its case.
            return scene ? "" : scene.Message();
        }
        if (file.rfind("templates/", 0) == 0) {
            auto made = engine.Service<engine::TemplateLibrary>().Load("Hostile");
            return made ? "" : made.Message();
        }
        // Any other path counts as an item.
        auto item = engine.Service<engine::AssetLibrary>().Load<ItemData>("Hostile");
        return item ? "" : item.Message();
    }
    coretest::TempDataFolder folder;
    engine::Engine engine{folder.Config()};
};

TEST_P(HostileContentTest, EndsWithItsNamedError) {
    const std::string message = Load();
    // Only the start is compared, so a case may leave off the rest of a long message, as the
    // designer event does after the field's name.
    EXPECT_EQ(message.substr(0, GetParam().message.size()), GetParam().message) << message;
    // This bounds the cases with ten megabytes of name or key, where 200 bytes are quoted,
    // followed by the full size.
    EXPECT_LT(message.size(), 600u) << "an error line quotes at most a couple of hundred bytes";
    // A NUL inside a name has to appear in the message as the four characters \x00; the raw byte
    // would cut the line short for anything reading it as a C string.
    EXPECT_EQ(message.find('\0'), std::string::npos);
    EXPECT_EQ(message.find('\n'), std::string::npos);
}

// Ten million bytes exactly, the count the shortened messages give.
const std::string kTenMegabytes(10'000'000, 'x');

// The sizes are chosen for where they fail. 1e400 is too large for a double, so the JSON reader
// itself refuses it and names only the file. 1e39 is a valid double but beyond a float, and 3e38
// would still fit a float; both are refused by the range of their field, and the message names the
// object and, where there is one, the component and field. An object whose own name is wrong
// cannot be named, so the message gives only what encloses it. The label becomes part of the
// test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileContentTest,
    ::testing::Values(
        Case{"NumberBeyondDouble", "scenes/Hostile.json", OneObject(R"({"name": "A", "position": [1e400, 0]})"),
             "scenes/Hostile.json: not valid JSON: number overflow parsing '1e400'"},
        Case{"NumberBeyondDoubleInATemplate", "templates/Hostile.json", R"({"name": "A", "scale": -1e400})",
             "templates/Hostile.json: not valid JSON: number overflow parsing '-1e400'"},
        Case{"NameIsANumber", "scenes/Hostile.json", OneObject(R"({"name": 5})"),
             "scenes/Hostile.json: 'name' must be a string, got 5"},
        Case{"NameIsNull", "scenes/Hostile.json", OneObject(R"({"name": null})"),
             "scenes/Hostile.json: 'name' must be a string, got null"},
        Case{"NameIsAnArray", "templates/Hostile.json", R"({"name": ["A"]})",
             "templates/Hostile.json: 'name' must be a string, got [\"A\"]"},
        Case{"ChildNameIsAnObject", "scenes/Hostile.json", OneObject(R"({"name": "A", "children": [{"name": {}}]})"),
             "scenes/Hostile.json: object 'A': 'name' must be a string, got {}"},
        Case{"ComponentIndexIsAString", "scenes/Hostile.json",
             OneObject(R"({"name": "A", "components": [{"type": "TestRecorder", "peer": {"object": "A", "index": "x"}}]})"),
             "scenes/Hostile.json: object 'A', component 'TestRecorder', field 'peer': expected a component index 0 or "
             "more, got \"x\""},
        Case{"DesignerEventOfWrongKinds", "scenes/Hostile.json",
             OneObject(R"({"name": "A", "components": [{"type": "TestRecorder", "onPoked": [
                 {"target": "A", "component": 5, "operation": "Poke", "passArgument": "yes"}]}]})"),
             "scenes/Hostile.json: object 'A', component 'TestRecorder', field 'onPoked'"},
        Case{"ChildrenTwentyThousandDeep", "scenes/Hostile.json", DeepChildren(20000),
             "scenes/Hostile.json: arrays and objects nested more than 256 deep"},
        Case{"SettingsHundredThousandDeep", "scenes/Hostile.json",
             R"({"settings": )" + Repeat(R"({"a": )", 100000) + "1" + Repeat("}", 100000) + "}",
             "scenes/Hostile.json: arrays and objects nested more than 256 deep"},
        Case{"ColliderSizeBeyondFloat", "scenes/Hostile.json",
             OneObject(R"({"name": "A", "components": [{"type": "BoxCollider2D", "size": [1e39, 1]}]})"),
             "scenes/Hostile.json: object 'A', component 'BoxCollider2D', field 'size': expected numbers from 0 to "
             "10000, got [1e+39,1]"},
        Case{"ColliderSizeNegative", "scenes/Hostile.json",
             OneObject(R"({"name": "A", "components": [{"type": "BoxCollider2D", "size": [-2, 1]}]})"),
             "scenes/Hostile.json: object 'A', component 'BoxCollider2D', field 'size': expected numbers from 0 to "
             "10000, got [-2,1]"},
        Case{"CircleRadiusHuge", "scenes/Hostile.json",
             OneObject(R"({"name": "A", "components": [{"type": "CircleCollider2D", "radius": 5e6}]})"),
             "scenes/Hostile.json: object 'A', component 'CircleCollider2D', field 'radius': expected a number from 0 "
             "to 10000, got 5000000.0"},
        Case{"OffsetBeyondTheFileRange", "scenes/Hostile.json",
             OneObject(R"({"name": "A", "components": [{"type": "BoxCollider2D", "offset": [0, 1e39]}]})"),
             "scenes/Hostile.json: object 'A', component 'BoxCollider2D', field 'offset': expected a number from "
             "-1000000 to 1000000, got 1e+39"},
        Case{"PositionBeyondTheFileRange", "scenes/Hostile.json", OneObject(R"({"name": "A", "position": [3e38, 0]})"),
             "scenes/Hostile.json: object 'A': 'position': expected a number from -1000000 to 1000000, got 3e+38"},
        Case{"RotationBeyondTheFileRange", "scenes/Hostile.json", OneObject(R"({"name": "A", "rotation": 1e39})"),
             "scenes/Hostile.json: object 'A': 'rotation': expected a number from -1000000 to 1000000, got 1e+39"},
        Case{"ScaleBeyondTheFileRange", "scenes/Hostile.json", OneObject(R"({"name": "A", "scale": 1e39})"),
             "scenes/Hostile.json: object 'A': 'scale': expected a number from -1000000 to 1000000, got 1e+39"},
        Case{"AgentRadiusHuge", "scenes/Hostile.json",
             OneObject(R"({"name": "A", "components": [{"type": "NavSurface", "agentRadius": 1e30}]})"),
             "scenes/Hostile.json: object 'A', component 'NavSurface', field 'agentRadius': expected a number from 0 to "
             "10, got 1e+30"},
        Case{"AgentSpeedHuge", "scenes/Hostile.json",
             OneObject(R"({"name": "A", "components": [{"type": "NavAgent", "speed": 1e30}]})"),
             "scenes/Hostile.json: object 'A', component 'NavAgent', field 'speed': expected a number from 0 to 1000, "
             "got 1e+30"},
        Case{"WholeNumberBeyondInt", "scenes/Hostile.json",
             OneObject(R"({"name": "A", "components": [{"type": "TestRecorder", "count": 1e300}]})"),
             "scenes/Hostile.json: object 'A', component 'TestRecorder', field 'count': number 1e+300 is out of range"},
        Case{"AssetColourBeyondTheFileRange", "items/Hostile.json", R"({"spriteColor": [1e39, 1, 1]})",
             "items/Hostile.json, field 'spriteColor': expected a number from -1000000 to 1000000, got 1e+39"},
        Case{"TenMegabyteKey", "scenes/Hostile.json", OneObject(R"({"name": "A", ")" + kTenMegabytes + R"(": 1})"),
             "scenes/Hostile.json: object 'A': unknown key '" + std::string(200, 'x') + "... (10000000 bytes)'"},
        Case{"TenMegabyteName", "scenes/Hostile.json", OneObject(R"({"name": ")" + kTenMegabytes + R"(", "bad": 1})"),
             "scenes/Hostile.json: object '" + std::string(200, 'x') + "... (10000000 bytes)': unknown key 'bad'"},
        Case{"NulByteInAName", "scenes/Hostile.json", OneObject(R"({"name": "A\u0000B", "bad": 1})"),
             "scenes/Hostile.json: object 'A\\x00B': unknown key 'bad'"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// Input scripts and stored preferences are read through the same JSON reader.
TEST(HostileInputTest, InputScriptsEndWithTheirNamedError) {
    coretest::TempDataFolder folder;
    struct ScriptCase {
        std::string content;
        std::string message;
    };
    // The first two fail in the JSON reader. The third is valid JSON that fails the check on
    // coordinates, so its message can say which event is wrong.
    const ScriptCase cases[] = {
        {R"({"events": [{"frame": 1, "type": "tap", "screen": [1e400, 2]}]})", "not valid JSON: number overflow parsing '1e400'"},
        {Repeat("[", 200000) + Repeat("]", 200000), "arrays and objects nested more than 256 deep"},
        {R"({"events": [{"frame": 1, "type": "tap", "world": [1e39, 2]}]})",
         R"(event 0: "world" must be [x, y] of numbers from -1000000 to 1000000, got [1e+39,2])"},
    };
    for (const ScriptCase& c : cases) {
        folder.Write("input.json", c.content);
        // A script is opened by its path rather than by a name in the data folder, so its messages
        // begin with the full path.
        const std::string label = (folder.root / "data" / "input.json").string();
        auto script = engine::InputScript::Load(folder.root / "data" / "input.json");
        ASSERT_FALSE(script.Ok());
        // Compared whole, unlike the cases above, so nothing may follow the expected text.
        EXPECT_EQ(script.Message(), label + ": " + c.message);
    }
}

TEST(HostileInputTest, PreferencesWithANumberBeyondDoubleFallBackToDefaults) {
    coretest::TempDataFolder folder;
    std::filesystem::create_directories(folder.root / "save");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the engine reads it.
    std::ofstream(folder.root / "save" / "preferences.json") << R"({"FirstTimePlay": 0, "volume": 1e400})";
    engine::Engine engine{folder.Config()};
    engine::LogCapture log;
    // The file stores 0 and the fallback is 1, so getting 1 shows that one bad number discards the
    // whole file, its readable values included.
    EXPECT_EQ(engine.Service<engine::Preferences>().GetInt("FirstTimePlay", 1), 1);
    EXPECT_TRUE(log.Contains("preferences.json: not valid JSON: number overflow parsing '1e400'; using defaults"));
}

// Read whole, a 2 GB preferences file took 11 s and 4 GB at every start: it
// is refused unread, as a save that large is.
TEST(HostileInputTest, PreferencesLargerThanAnyTheGameWritesFallBackToDefaults) {
    coretest::TempDataFolder folder;
    const std::filesystem::path file = folder.root / "save" / "preferences.json";
    std::ofstream(file) << R"({"FirstTimePlay": 0})";
    // 2 x 2^30 = 2147483648 bytes, 32 times the limit of 67108864. The valid JSON stays at the
    // front, so only the size can be the reason for refusing it.
    std::filesystem::resize_file(file, 2ull << 30);  // sparse
    // Capturing starts before the engine is made, so the message is caught whether the file is
    // looked at during construction or at first use.
    engine::LogCapture log;
    engine::Engine engine{folder.Config()};
    EXPECT_EQ(engine.Service<engine::Preferences>().GetInt("FirstTimePlay", 1), 1);
    // The wording tells a refusal by size from a parse error, which would also end in defaults.
    EXPECT_TRUE(log.Contains("preferences.json: larger than 67108864 bytes; using defaults"));
}

}  // namespace
