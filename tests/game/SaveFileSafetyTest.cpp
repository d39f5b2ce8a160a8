// The save file against what players and machines do to it: writes killed
// at random moments, two game instances saving into one folder at once, a
// save that is a symbolic link, records too large to read back, and files
// too large or of the wrong kind to read whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "game/GameSaveManager.h"
#include "tests/game/GameTestSupport.h"

namespace {

using SaveData = GameSaveManager::GameSaveData;

// Record `n` of writer `who`: its size changes with n, and every part of it
// says n, so a record mixed from two writes does not pass as one.
SaveData RecordOf(const std::string& who, int n) {
    SaveData data;
    for (int i = 0; i < 1 + n % 37; ++i) data.eventsSave.push_back(who + "_event_" + std::to_string(n));
    data.items = {who + "_item_" + std::to_string(n)};
    data.sceneName = who + "_scene_" + std::to_string(n);
    data.startPointIndex = n;
    return data;
}

// The writer and number of a whole record; false for anything else.
bool WhoseRecord(const SaveData& data, std::string& who, int& n) {
    if (!data.sceneName) return false;
    const std::string& scene = *data.sceneName;
    const std::size_t mark = scene.find("_scene_");
    if (mark == std::string::npos) return false;
    who = scene.substr(0, mark);
    n = data.startPointIndex;
    return data == RecordOf(who, n);
}

std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

// A child process that writes records of `who` from `first` on; it ends
// after `count` writes (0: never) with the number of failed writes.
pid_t StartWriter(const std::filesystem::path& file, const std::string& who, int first, int count) {
    pid_t child = ::fork();
    if (child != 0) return child;
    int failures = 0;
    for (int n = first; count == 0 || n < first + count; ++n)
        if (!GameSaveManager::WriteFile(file, RecordOf(who, n))) ++failures;
    ::_exit(std::min(failures, 100));
}

TEST(SaveFileSafetyTest, WritesKilledAtRandomMomentsLeaveTheOldOrTheNewRecord) {
    testsupport::TempDataFolder folder;
    const std::filesystem::path file = folder.SaveFile();
    ASSERT_TRUE(GameSaveManager::WriteFile(file, RecordOf("writer", 0)));
    std::mt19937 random(1500);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    int last = 0;
    int advanced = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const int first = last + 1;
        pid_t child = StartWriter(file, "writer", first, 0);
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(microseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: a write failed";

        auto read = GameSaveManager::ReadFile(file);
        ASSERT_TRUE(read) << read.Message();
        std::string who;
        int n = -1;
        ASSERT_TRUE(WhoseRecord(*read, who, n)) << "a mixed or damaged record";
        EXPECT_TRUE(n == last || n >= first) << "record " << n << " after " << last;
        if (n != last) ++advanced;
        last = n;
        // The next start removes what the killed write left.
        engine::RemoveStaleTemporaryFiles(file);
        EXPECT_EQ(TemporaryFiles(file.parent_path()), std::vector<std::string>{});
    }
    EXPECT_GT(advanced, 10) << "the writer hardly ever finished a write before it was killed";
}

TEST(SaveFileSafetyTest, TwoInstancesSavingAtOnceLeaveOneWritersWholeRecord) {
    testsupport::TempDataFolder folder;
    const std::filesystem::path file = folder.SaveFile();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        pid_t first = StartWriter(file, "first", 0, 150);
        pid_t second = StartWriter(file, "second", 0, 150);
        for (pid_t child : {first, second}) {
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "writes failed";
        }
        auto read = GameSaveManager::ReadFile(file);
        ASSERT_TRUE(read) << read.Message();
        std::string who;
        int n = -1;
        EXPECT_TRUE(WhoseRecord(*read, who, n)) << "a record mixed from both writers";
        EXPECT_EQ(n, 149);
        EXPECT_EQ(TemporaryFiles(file.parent_path()), std::vector<std::string>{});
    }
}

TEST(SaveFileSafetyTest, ASaveThatIsALinkIsWrittenWhereTheLinkPoints) {
    testsupport::TempDataFolder folder;
    const std::filesystem::path target = folder.root / "elsewhere" / "real.dat";
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::create_symlink("../elsewhere/real.dat", folder.SaveFile());
    ASSERT_TRUE(GameSaveManager::WriteFile(folder.SaveFile(), RecordOf("linked", 1)));
    ASSERT_TRUE(GameSaveManager::WriteFile(folder.SaveFile(), RecordOf("linked", 2)));

    EXPECT_TRUE(std::filesystem::is_symlink(folder.SaveFile()));
    auto read = GameSaveManager::ReadFile(target);
    ASSERT_TRUE(read) << read.Message();
    EXPECT_EQ(*read, RecordOf("linked", 2));
}

class SaveLimitsTest : public gametest::GameTest {
protected:
    SaveLimitsTest() : engine(folder.Config()) {
        saveManager = &engine.CreateObject("Saves").AddComponent<GameSaveManager>();
    }
    engine::Engine engine;
    GameSaveManager* saveManager = nullptr;
    engine::LogCapture log;
};

// What the reader would refuse is never written: the previous save stays.
TEST_F(SaveLimitsTest, ARecordTooLargeToReadBackKeepsThePreviousSave) {
    saveManager->SaveData(RecordOf("kept", 3));
    SaveData manyEvents;
    manyEvents.eventsSave.assign(100000, "e");
    for (std::size_t i = 0; i < manyEvents.eventsSave.size(); ++i) manyEvents.eventsSave[i] += std::to_string(i);
    SaveData longEvent;
    longEvent.eventsSave.assign(3, std::string(8 << 20, 'x'));
    for (const SaveData* record : {&manyEvents, &longEvent}) {
        log.Clear();
        saveManager->SaveData(*record);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("the record would not read back")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(saveManager->LoadData(), RecordOf("kept", 3));
    }
}

// A large file named as the save is refused unread: by its first bytes, or
// by its size when it begins like a stream.
TEST_F(SaveLimitsTest, HugeFilesAreRefusedBeforeTheyAreRead) {
    const std::vector<std::uint8_t> stream = GameSaveManager::Serialize(RecordOf("big", 1));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> head;
        const char* message;
    } cases[] = {
        {"no stream header", {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}, "does not begin with a stream header"},
        {"a stream header", std::vector<std::uint8_t>(stream.begin(), stream.begin() + 17), "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(folder.SaveFile(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.head.data()), static_cast<std::streamsize>(c.head.size()));
        }
        // Sparse: the file's size is 2 GB, without the disk space.
        std::filesystem::resize_file(folder.SaveFile(), 2ull << 30);
        log.Clear();
        EXPECT_FALSE(saveManager->CheckValidSave());
        EXPECT_EQ(saveManager->LoadData(), SaveData{});
        EXPECT_TRUE(log.Contains(c.message));
    }
}

TEST_F(SaveLimitsTest, TheNextStartRemovesTemporaryFilesOfKilledWrites) {
    const std::filesystem::path folderPath = folder.SaveFile().parent_path();
    for (const char* name : {"playerSave.dat.tmp.a1B2c3", "playerSave.dat.tmp.zzzzzz", "playerSave.dat.tmp"})
        std::ofstream(folderPath / name) << "half a save";
    std::ofstream(folderPath / "notes.tmp.txt") << "not ours";

    engine::Engine next(folder.Config());
    next.CreateObject("Saves").AddComponent<GameSaveManager>();
    EXPECT_EQ(TemporaryFiles(folderPath), std::vector<std::string>{"notes.tmp.txt"});
    EXPECT_TRUE(log.Contains("Removed 3 unfinished save files"));
}

}  // namespace

namespace {

std::vector<std::string> KeptAside(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
            found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

std::string ContentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// A save that is there but does not read is the player's file all the same:
// the write that replaces it first moves it aside, bytes unchanged; a
// readable save is simply replaced.
TEST_F(SaveLimitsTest, AWriteOverAnUnreadableSaveKeepsItAside) {
    const std::vector<std::uint8_t> good = GameSaveManager::Serialize(RecordOf("old", 1));
    const std::string cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    const std::filesystem::path folderPath = folder.SaveFile().parent_path();
    for (const std::string& damaged : {std::string("not a save at all"), cut}) {
        std::ofstream(folder.SaveFile(), std::ios::binary | std::ios::trunc) << damaged;
        log.Clear();
        saveManager->SaveData(RecordOf("new", 2));
        EXPECT_EQ(saveManager->LoadData(), RecordOf("new", 2));
        EXPECT_TRUE(log.Contains("The unreadable save " + folder.SaveFile().string() + " is kept as "));
    }
    // Both damaged files kept under distinct names, though their times may be one second.
    const std::vector<std::string> kept = KeptAside(folderPath);
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents = {ContentOf(folderPath / kept[0]), ContentOf(folderPath / kept[1])};
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {"not a save at all", cut};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);

    saveManager->SaveData(RecordOf("newer", 3));
    EXPECT_EQ(KeptAside(folderPath).size(), 2u) << "a readable save is replaced, not kept";
}

// Only regular files are saves: a pipe, a folder, or a link to one of them
// is refused (a device the same way; a test must not risk one) and left as it is, and the game plays on
// without saving.
TEST_F(SaveLimitsTest, WhatIsNotARegularFileIsNeverReplaced) {
    const std::filesystem::path elsewhere = folder.root / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0644), 0);
    std::filesystem::create_directories(elsewhere / "folder");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::filesystem::file_type left;  // what the save path still leads to
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(folder.SaveFile().c_str(), 0644), 0); }, std::filesystem::file_type::fifo},
        {"a link to a pipe", [&] { std::filesystem::create_symlink(elsewhere / "pipe", folder.SaveFile()); },
         std::filesystem::file_type::fifo},
        {"a link to a folder", [&] { std::filesystem::create_symlink(elsewhere / "folder", folder.SaveFile()); },
         std::filesystem::file_type::directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.SaveFile());
        c.make();
        log.Clear();
        saveManager->SaveData(RecordOf("refused", 1));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("not a regular file")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(std::filesystem::status(folder.SaveFile()).type(), c.left);
        EXPECT_TRUE(KeptAside(folder.SaveFile().parent_path()).empty());
        EXPECT_TRUE(KeptAside(elsewhere).empty());
    }
}
