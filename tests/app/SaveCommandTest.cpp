// `tapquest save inspect|check|write`, through the real executable.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/nrbf/NrbfWriter.h"
#include "game/GameSaveManager.h"
#include "tests/app/AppRunner.h"
#include "tests/game/GameTestSupport.h"

namespace {

using Json = nlohmann::json;
using SaveData = GameSaveManager::GameSaveData;

// Checks the save commands against the game's own serializer, which is linked into the test.
// Records go both ways: what the command writes is read back with GameSaveManager, and files made
// by GameSaveManager or from raw bytes are given to the command. Googletest builds a new fixture
// for each test, so no save file carries over from one to the next.
class SaveCommandTest : public ::testing::Test {
protected:
    // The optional file follows as a positional argument. Left empty, it is omitted and the
    // command falls back on the save inside --save-dir.
    apptest::RunResult Save(const std::string& verb, const std::string& input = {}, const std::string& file = {}) {
        std::string arguments = "save " + verb + " --save-dir '" + (folder.root / "save").string() + "'";
        if (!file.empty()) arguments += " '" + file + "'";
        return apptest::RunApp(arguments, input);
    }
    // Bypasses the serializer so that damaged content can be stored. Binary mode keeps the bytes
    // unaltered, and an empty vector still creates a file of length zero.
    void WriteBytes(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(folder.SaveFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    gametest::TempFolder folder;
};

TEST_F(SaveCommandTest, WriteThenInspectShowsTheRecord) {
    const Json record = {{"eventsSave", {"story_intro", "key_picked"}}, {"items", {"Key"}},
                         {"sceneName", "Level_1_2"},                    {"startPointIndex", 1},
                         {"lastAdsWatchTimeTicks", 0}};

    apptest::RunResult written = Save("write", record.dump());
    ASSERT_EQ(written.status, 0) << written.output;
    EXPECT_EQ(Save("check").status, 0);
    apptest::RunResult shown = Save("inspect");
    ASSERT_EQ(shown.status, 0) << shown.output;
    // Comparing parsed values makes key order and spacing in the printed text irrelevant.
    EXPECT_EQ(Json::parse(shown.output), record);

    // Reading through the library as well catches a mistake that write and inspect might share,
    // which the round trip alone would not show.
    auto read = GameSaveManager::ReadFile(folder.SaveFile());
    ASSERT_TRUE(read) << read.Message();
    EXPECT_EQ(*read, (SaveData{{"story_intro", "key_picked"}, {"Key"}, std::string("Level_1_2"), 1, 0}));
}

TEST_F(SaveCommandTest, InspectShowsAClearedSaveWithANullScene) {
    ASSERT_TRUE(GameSaveManager::WriteFile(folder.SaveFile(), SaveData{}));
    const std::string file = (folder.root / "other.dat").string();
    SaveData named;
    // The two escaped bytes are the UTF-8 form of an accented e, so this name also proves that
    // non-ASCII text survives inspection.
    named.sceneName = "Caf\xC3\xA9";
    ASSERT_TRUE(GameSaveManager::WriteFile(file, named));

    apptest::RunResult cleared = Save("inspect");
    ASSERT_EQ(cleared.status, 0) << cleared.output;
    EXPECT_TRUE(Json::parse(cleared.output)["sceneName"].is_null());
    // Both files exist at this point, one with a null scene and one with a name, so the answer
    // shows that the explicit path wins over the folder's save.
    apptest::RunResult other = Save("inspect", {}, file);
    ASSERT_EQ(other.status, 0) << other.output;
    EXPECT_EQ(Json::parse(other.output)["sceneName"], "Caf\xC3\xA9");
}

// check answers as CheckValidSave does; inspect needs a save record.
TEST_F(SaveCommandTest, UnreadableFilesFailInspectAndCheckAsTheGameDoes) {
    const std::vector<std::uint8_t> good = GameSaveManager::Serialize(SaveData{{"a"}, {"b"}, std::string("c"), 0, 0});
    engine::nrbf::StringList list;
    list.items = {std::string("a")};
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> bytes;  // none: no file
        // Only check needs an expected status per case, since inspect has to fail with 1 for all
        // of them.
        int checkStatus;
    };
    // The lone list is a complete stream with the wrong content, so check accepts it (0) while
    // inspect does not. The truncated case lacks just the last byte of a good save.
    const Case cases[] = {
        {"zero-length", std::vector<std::uint8_t>{}, 1},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 1), 1},
        {"lone list", engine::nrbf::NrbfWriter().Write(list), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.SaveFile());
        // Tests whether the optional is set, not whether it holds bytes, so the zero-length case
        // still writes its file.
        if (c.bytes) WriteBytes(*c.bytes);

        apptest::RunResult shown = Save("inspect");
        EXPECT_EQ(shown.status, 1);
        // rfind with position 0 can match only at the start, making this a prefix test that leaves
        // room for further detail after the first line.
        EXPECT_EQ(shown.output.rfind("Can not deserialize the saved data\n", 0), 0u) << shown.output;
        EXPECT_EQ(Save("check").status, c.checkStatus);
    }
}

// A folder without a save is not an unreadable save: both say where they looked.
TEST_F(SaveCommandTest, InspectAndCheckWithoutASaveSayThereIsNone) {
    std::filesystem::remove(folder.SaveFile());
    for (const char* verb : {"inspect", "check"}) {
        apptest::RunResult result = Save(verb);
        EXPECT_EQ(result.status, 1) << verb;
        EXPECT_EQ(result.output, "no save file at " + folder.SaveFile().string() + "\n") << verb;
    }
}

TEST_F(SaveCommandTest, WriteRefusesWhatIsNotASaveRecordAndKeepsTheFile) {
    const SaveData kept{{"e"}, {"Key"}, std::string("Level_1_1"), 2, 0};
    ASSERT_TRUE(GameSaveManager::WriteFile(folder.SaveFile(), kept));
    // The numbers sit just outside their types: 2147483648 is one above the largest 32-bit signed
    // integer, 9223372036854775808 one above the 64-bit one. The last entry is an object whose
    // only key is not a field name of the record.
    const char* inputs[] = {
        "not json",
        "[1, 2]",
        R"({"eventsSave": "door"})",
        R"({"items": [1]})",
        R"({"sceneName": 3})",
        R"({"startPointIndex": 2147483648})",
        R"({"startPointIndex": 1.5})",
        R"({"lastAdsWatchTimeTicks": 9223372036854775808})",
        R"({"startPoint": 1})",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        apptest::RunResult written = Save("write", input);
        EXPECT_EQ(written.status, 1) << written.output;
        // The file is read again after every refusal, so an input that damaged the save is named
        // by the trace instead of showing up later.
        auto read = GameSaveManager::ReadFile(folder.SaveFile());
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, kept);
    }
}

// Absent lists become empty and the absent tick count becomes 0. A start index of -1 is accepted
// and stored as given.
TEST_F(SaveCommandTest, WriteFillsMissingFieldsAsANewRecord) {
    ASSERT_EQ(Save("write", R"({"sceneName": "Level_1_1", "startPointIndex": -1})").status, 0);
    auto read = GameSaveManager::ReadFile(folder.SaveFile());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (SaveData{{}, {}, std::string("Level_1_1"), -1, 0}));
}

}  // namespace
