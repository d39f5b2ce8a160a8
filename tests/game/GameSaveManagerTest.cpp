// The save file: round trip, the tolerance of what follows the end record,
// every way a file can be unreadable, a write that fails part-way, and the
// hook that hears of every write.
#include "game/GameSaveManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/content/Preferences.h"
#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/NrbfWriter.h"
#include "tests/game/GameTestSupport.h"

namespace {

using SaveData = GameSaveManager::GameSaveData;

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

SaveData FilledRecord() {
    SaveData data;
    data.eventsSave = {"door_opened", "key_picked"};
    data.items = {"Key"};
    data.sceneName = "Level_1_2";
    data.startPointIndex = 3;
    return data;
}

class GameSaveManagerTest : public gametest::GameTest {
protected:
    GameSaveManagerTest() : engine(folder.Config()) {
        saveManager = &engine.CreateObject("Saves").AddComponent<GameSaveManager>();
    }

    engine::Engine engine;
    GameSaveManager* saveManager = nullptr;
    engine::LogCapture log;
};

TEST_F(GameSaveManagerTest, SavedRecordReadsBackInOrder) {
    saveManager->SaveData(FilledRecord());

    EXPECT_EQ(saveManager->SavePath(), folder.SaveFile());
    EXPECT_TRUE(saveManager->CheckValidSave());
    SaveData read = saveManager->LoadData();
    EXPECT_EQ(read, FilledRecord());
    EXPECT_EQ(read.lastAdsWatchTimeTicks, 0);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(GameSaveManagerTest, NoFileIsNoSaveAndAnEmptyRecordWithoutALogLine) {
    EXPECT_FALSE(saveManager->CheckValidSave());
    EXPECT_EQ(saveManager->LoadData(), SaveData{});
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(GameSaveManagerTest, ClearedFileIsAValidSaveWithNoScene) {
    saveManager->SaveData(FilledRecord());
    saveManager->Clear();

    EXPECT_TRUE(saveManager->CheckValidSave());
    SaveData read = saveManager->LoadData();
    EXPECT_EQ(read, SaveData{});
    EXPECT_FALSE(read.sceneName.has_value());
}

// An older, longer save written in place leaves its tail after the end record.
TEST_F(GameSaveManagerTest, BytesAfterTheEndRecordAreIgnored) {
    std::vector<std::uint8_t> longer = GameSaveManager::Serialize(FilledRecord());
    SaveData shorter;
    shorter.sceneName = "A";
    std::vector<std::uint8_t> bytes = GameSaveManager::Serialize(shorter);
    ASSERT_LT(bytes.size(), longer.size());
    bytes.insert(bytes.end(), longer.begin() + static_cast<std::ptrdiff_t>(bytes.size()), longer.end());
    WriteBytes(folder.SaveFile(), bytes);

    EXPECT_TRUE(saveManager->CheckValidSave());
    EXPECT_EQ(saveManager->LoadData(), shorter);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Every cut of a good save, and other bytes that are no stream: not a save,
// and loading gives the error line and an empty record.
TEST_F(GameSaveManagerTest, UnreadableFilesAreNoSaveAndLoadEmpty) {
    const std::vector<std::uint8_t> good = GameSaveManager::Serialize(FilledRecord());
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
        {"zero-length", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 17)},
    };
    for (std::size_t length = 1; length < good.size(); ++length)
        cases.push_back({"cut at " + std::to_string(length),
                         std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length))});

    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteBytes(folder.SaveFile(), bytes);
        log.Clear();
        EXPECT_FALSE(saveManager->CheckValidSave());
        // Hiding Continue is not enough: the player's file is there.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("A save is there but cannot be read: " + folder.SaveFile().string()));
        log.Clear();
        EXPECT_EQ(saveManager->LoadData(), SaveData{});
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("Can not deserialize the saved data"));
    }
}

// A stream that reads but whose root is not the record passes the check and
// still loads as an empty record with the error line.
TEST_F(GameSaveManagerTest, LoneListAsRootIsValidButNotARecord) {
    engine::nrbf::StringList list;
    list.items = {std::string("door_opened")};
    WriteBytes(folder.SaveFile(), engine::nrbf::NrbfWriter().Write(list));

    EXPECT_TRUE(saveManager->CheckValidSave());
    EXPECT_EQ(saveManager->LoadData(), SaveData{});
    EXPECT_TRUE(log.Contains("Can not deserialize the saved data"));
}

TEST_F(GameSaveManagerTest, OtherClassesAreNotDeserialised) {
    engine::nrbf::ClassValue other;
    other.className = "Cheats+Unlocks";
    other.libraryName = std::string(GameSaveManager::kLibraryName);
    other.members = {{"all", std::int32_t{1}}};
    WriteBytes(folder.SaveFile(), engine::nrbf::NrbfWriter().Write(other));

    EXPECT_FALSE(saveManager->CheckValidSave());
    EXPECT_EQ(saveManager->LoadData(), SaveData{});
    EXPECT_TRUE(log.Contains("Can not deserialize the saved data"));
}

// The writer names the game's own library; the reader goes by the class
// name only, so saves written under an older library name still load.
TEST_F(GameSaveManagerTest, RecordUnderAnotherLibraryNameStillLoads) {
    engine::nrbf::ReadOptions options;
    options.allowedClasses = {std::string(GameSaveManager::kRecordClassName), std::string(engine::nrbf::kStringListClass)};
    auto record = engine::nrbf::NrbfReader(options).Read(GameSaveManager::Serialize(FilledRecord()));
    ASSERT_TRUE(record) << record.Message();
    auto& saved = std::get<engine::nrbf::ClassValue>(*record);
    EXPECT_EQ(saved.libraryName, "tapquest");
    saved.libraryName = "OlderGameCode, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";
    WriteBytes(folder.SaveFile(), engine::nrbf::NrbfWriter().Write(saved));

    EXPECT_TRUE(saveManager->CheckValidSave());
    EXPECT_EQ(saveManager->LoadData(), FilledRecord());
}

TEST_F(GameSaveManagerTest, FileThatCannotBeOpenedIsUnreadable) {
    std::filesystem::create_directories(folder.SaveFile());

    EXPECT_FALSE(saveManager->CheckValidSave());
    EXPECT_EQ(saveManager->LoadData(), SaveData{});
    EXPECT_TRUE(log.Contains("Can not deserialize the saved data"));
}

TEST_F(GameSaveManagerTest, WriteFailingPartWayLeavesThePreviousSave) {
    saveManager->SaveData(FilledRecord());
    SaveData next = FilledRecord();
    next.sceneName = "Level_2_1";
    next.eventsSave.push_back("lever_pulled");
    const std::size_t size = GameSaveManager::Serialize(next).size();

    // The hook sees the bytes written so far; fail after the first bytes, in
    // the middle and just before the rename.
    static std::size_t failAt = 0;
    for (std::size_t at : {std::size_t{0}, size / 2, size}) {
        SCOPED_TRACE(at);
        failAt = at;
        engine::SetWriteFaultHook([](std::size_t written) { return written < failAt; });
        log.Clear();
        saveManager->SaveData(next);
        engine::SetWriteFaultHook(nullptr);

        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(saveManager->LoadData(), FilledRecord());
        // The save and its writers' lock; no temporary file is left.
        for (const auto& entry : std::filesystem::directory_iterator(folder.SaveFile().parent_path()))
            EXPECT_TRUE(entry.path().filename() == "playerSave.dat" || entry.path().filename() == "playerSave.dat.lock")
                << entry.path();
    }

    saveManager->SaveData(next);
    EXPECT_EQ(saveManager->LoadData(), next);
}

// The browser build copies its persistent folder to the browser's storage
// from the written hook, so every save and preference write must call it,
// once the file is in place, and a failed write must not.
TEST_F(GameSaveManagerTest, EverySaveAndPreferenceWriteCallsTheWrittenHookOnceItIsInPlace) {
    struct Written {
        std::filesystem::path file;
        bool inPlace;
    };
    static std::vector<Written> written;
    written.clear();
    engine::SetWrittenHook([](const std::filesystem::path& file) {
        written.push_back({file, std::filesystem::exists(file)});
    });
    engine::Preferences& preferences = engine.Service<engine::Preferences>();
    saveManager->SaveData(FilledRecord());
    preferences.SetInt("volume", 3);
    saveManager->Clear();
    preferences.DeleteKey("volume");
    static std::size_t failAt = 0;
    engine::SetWriteFaultHook([](std::size_t bytes) { return bytes < failAt; });
    saveManager->SaveData(FilledRecord());
    preferences.SetString("language", "de");
    engine::SetWriteFaultHook(nullptr);
    engine::SetWrittenHook(nullptr);

    const std::filesystem::path save = saveManager->SavePath();
    const std::filesystem::path stored = preferences.File();
    ASSERT_EQ(written.size(), 4u) << "two saves and two preference changes; the failed writes call nothing";
    const std::filesystem::path expected[] = {save, stored, save, stored};
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].file, expected[i]) << i;
        EXPECT_TRUE(written[i].inPlace) << written[i].file;
    }
}

TEST(GameSaveRecordTest, StringsKeepTheirBytes) {
    SaveData data;
    data.eventsSave = {std::string(300, 'e'), "\xC3\xA9t\xC3\xA9", ""};
    data.items = {"Key", "Key"};
    data.sceneName = "";
    data.startPointIndex = -1;
    data.lastAdsWatchTimeTicks = 638'000'000'000'000'000;

    auto read = GameSaveManager::Deserialize(GameSaveManager::Serialize(data));
    ASSERT_TRUE(read) << read.Message();
    EXPECT_EQ(*read, data);
}

}  // namespace
