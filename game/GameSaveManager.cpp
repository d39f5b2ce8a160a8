#include "game/GameSaveManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <variant>

#include "engine/object/EngineContext.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/nrbf/Format.h"
#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/NrbfWriter.h"

namespace {

// Made once: the reader's options are strings, and a save is read often.
const engine::nrbf::NrbfReader& SaveReader() {
    static const engine::nrbf::NrbfReader reader([] {
        engine::nrbf::ReadOptions options;
        options.allowedClasses = {std::string(GameSaveManager::kRecordClassName),
                                  std::string(engine::nrbf::kStringListClass)};
        return options;
    }());
    return reader;
}

// Only the list's content counts; a null entry names no event or item.
// The one copy of each string is the record's own.
std::vector<std::string> FromList(engine::nrbf::ListView list) {
    std::vector<std::string> strings;
    strings.reserve(list.size());
    for (const std::optional<std::string_view>& item : list)
        if (item) strings.emplace_back(*item);
    return strings;
}

// A list member, where null stands for an absent list.
bool ReadListMember(const engine::nrbf::ClassView& record, std::string_view name, std::vector<std::string>& out) {
    const engine::nrbf::ValueView* value = record.Find(name);
    if (!value) return false;
    if (const auto* list = std::get_if<engine::nrbf::ListView>(value)) {
        out = FromList(*list);
        return true;
    }
    return std::holds_alternative<engine::nrbf::Null>(*value);
}

// Only a file known to be absent counts as no save; one that cannot even be
// looked at is there but unreadable.
bool IsMissing(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found;
}

// The stream header record: its type, the root and header ids, then major
// version 1 and minor version 0.
constexpr std::size_t kHeaderBytes = 17;
bool IsStreamHeader(std::span<const std::uint8_t> head) {
    static constexpr std::uint8_t kVersion[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    return head.size() == kHeaderBytes && head[0] == 0 && std::equal(head.begin() + 9, head.end(), kVersion);
}

// Something else at the save path (a folder, a device) cannot be opened as
// the save; a file without a stream header or too large for a save is
// refused before it is read whole.
engine::Result<std::vector<std::uint8_t>> ReadSaveBytes(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return engine::MakeError(file.string() + ": not a file");
    auto head = engine::ReadFileStart(file, kHeaderBytes);
    if (!head) return head.TakeError();
    if (!IsStreamHeader(*head)) return engine::MakeError(file.string() + ": does not begin with a stream header");
    return engine::ReadBinaryFile(file, GameSaveManager::kMaxFileBytes);
}

// Renames `file` to "<name>.unreadable-<time>" beside it, the time (UTC)
// that of its last change, with "-2", "-3", ... when that name is taken.
engine::Result<std::filesystem::path> KeepAside(const std::filesystem::path& file) {
    struct stat info {};
    std::time_t changed = ::stat(file.c_str(), &info) == 0 ? info.st_mtime : 0;
    std::tm utc{};
    ::gmtime_r(&changed, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file.string() + ".unreadable-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path aside = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code error;
        if (std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found) continue;
        // The name was free a moment ago; a save kept aside by another
        // instance in between would be the same file.
        if (::rename(file.c_str(), aside.c_str()) != 0) return engine::MakeError(aside.string() + ": " + std::strerror(errno));
        return aside;
    }
    return engine::MakeError(base + ": too many kept saves");
}
}  // namespace

std::filesystem::path GameSaveManager::SavePath(const std::filesystem::path& persistentFolder) {
    return persistentFolder / kFileName;
}

std::filesystem::path GameSaveManager::SavePath() const { return SavePath(GetEngine().Config().persistentFolder); }

std::vector<std::uint8_t> GameSaveManager::Serialize(const GameSaveData& gameData) {
    // The members borrow the record's strings: a save holds hundreds of them.
    const engine::nrbf::BorrowedMember members[] = {
        {"eventsSave", engine::nrbf::BorrowedList{gameData.eventsSave}},
        {"items", engine::nrbf::BorrowedList{gameData.items}},
        {"sceneName", gameData.sceneName ? engine::nrbf::BorrowedValue(std::string_view(*gameData.sceneName))
                                         : engine::nrbf::Null{}},
        {"startPointIndex", gameData.startPointIndex},
        {"lastAdsWatchTimeTicks", gameData.lastAdsWatchTimeTicks},
    };
    return engine::nrbf::NrbfWriter().Write(engine::nrbf::BorrowedClass{kRecordClassName, kLibraryName, members});
}

engine::Result<GameSaveManager::GameSaveData> GameSaveManager::Deserialize(std::span<const std::uint8_t> stream) {
    // Views into the stream: the strings are copied once, into the record.
    engine::nrbf::ReadScratch scratch;
    engine::Result<engine::nrbf::StreamView> root = SaveReader().ReadView(stream, scratch.Memory());
    if (!root) return root.TakeError();
    const auto* record = std::get_if<engine::nrbf::ClassView>(&root->Root());
    if (!record || record->className != kRecordClassName)
        return engine::MakeError("the root object is not a save record");

    GameSaveData data;
    if (!ReadListMember(*record, "eventsSave", data.eventsSave))
        return engine::MakeError("save record: 'eventsSave' is missing or not a list of strings");
    if (!ReadListMember(*record, "items", data.items))
        return engine::MakeError("save record: 'items' is missing or not a list of strings");
    const engine::nrbf::ValueView* sceneName = record->Find("sceneName");
    if (!sceneName) return engine::MakeError("save record: 'sceneName' is missing");
    if (const auto* name = std::get_if<std::string_view>(sceneName))
        data.sceneName.emplace(*name);
    else if (!std::holds_alternative<engine::nrbf::Null>(*sceneName))
        return engine::MakeError("save record: 'sceneName' is not a string");
    const auto* startPoint = record->Get<std::int32_t>("startPointIndex");
    if (!startPoint) return engine::MakeError("save record: 'startPointIndex' is missing or not an Int32");
    data.startPointIndex = *startPoint;
    const auto* ticks = record->Get<std::int64_t>("lastAdsWatchTimeTicks");
    if (!ticks) return engine::MakeError("save record: 'lastAdsWatchTimeTicks' is missing or not an Int64");
    data.lastAdsWatchTimeTicks = *ticks;
    return data;
}

bool GameSaveManager::IsValidStream(std::span<const std::uint8_t> stream) {
    engine::nrbf::ReadScratch scratch;
    return static_cast<bool>(SaveReader().ReadView(stream, scratch.Memory()));
}

engine::Result<void> GameSaveManager::WriteFile(const std::filesystem::path& file, const GameSaveData& gameData) {
    const std::vector<std::uint8_t> bytes = Serialize(gameData);
    // The reader's limits hold for what is written, or the game would make a
    // save it then refuses; such a record keeps the previous save instead.
    if (bytes.size() > kMaxFileBytes)
        return engine::MakeError(file.string() + ": the record is larger than a save may be");
    engine::nrbf::ReadScratch scratch;
    auto check = SaveReader().ReadView(bytes, scratch.Memory());
    if (!check) return engine::MakeError(file.string() + ": the record would not read back: " + check.Message());
    auto target = engine::ReplaceableTarget(file);
    if (!target) return target.TakeError();
    // A save that is there but does not read is the player's all the same:
    // it is moved aside, never written over.
    if (!IsMissing(*target) && !ReadFile(*target)) {
        auto kept = KeepAside(*target);
        if (!kept) return engine::MakeError(file.string() + ": an unreadable save is there and could not be kept: " + kept.Message());
        engine::Log::Warning("The unreadable save " + file.string() + " is kept as " + kept->string());
    }
    return engine::WriteFileAtomically(file, bytes.data(), bytes.size());
}

engine::Result<GameSaveManager::GameSaveData> GameSaveManager::ReadFile(const std::filesystem::path& file) {
    auto bytes = ReadSaveBytes(file);
    if (!bytes) return bytes.TakeError();
    auto data = Deserialize(*bytes);
    if (!data) return engine::MakeError(file.string() + ": " + data.Message());
    return data;
}

bool GameSaveManager::IsValidFile(const std::filesystem::path& file) {
    if (IsMissing(file)) return false;
    auto bytes = ReadSaveBytes(file);
    return bytes && IsValidStream(*bytes);
}

void GameSaveManager::SaveData(const GameSaveData& gameData) {
    auto written = WriteFile(SavePath(), gameData);
    if (!written) engine::Log::Error("Can not write the saved data: " + written.Message());
}

void GameSaveManager::Clear() { SaveData(GameSaveData{}); }

void GameSaveManager::OnCreated() {
    if (GetEngine().Config().persistentFolder.empty()) return;
    const int removed = engine::RemoveStaleTemporaryFiles(SavePath());
    if (removed > 0) engine::Log::Info("Removed " + std::to_string(removed) + " unfinished save files");
}

GameSaveManager::GameSaveData GameSaveManager::LoadData() const {
    const std::filesystem::path file = SavePath();
    if (IsMissing(file)) return {};
    auto data = ReadFile(file);
    if (!data) {
        engine::Log::Error(std::string(kReadError));
        engine::Log::Info(data.Message());
        return {};
    }
    return *data;
}

bool GameSaveManager::CheckValidSave() const {
    const std::filesystem::path file = SavePath();
    if (IsMissing(file)) return false;
    auto bytes = ReadSaveBytes(file);
    if (!bytes) {
        engine::Log::Warning("A save is there but cannot be read: " + bytes.Message());
        return false;
    }
    engine::nrbf::ReadScratch scratch;
    auto stream = SaveReader().ReadView(*bytes, scratch.Memory());
    if (!stream) engine::Log::Warning("A save is there but cannot be read: " + file.string() + ": " + stream.Message());
    return static_cast<bool>(stream);
}

TQ_REGISTER_COMPONENT(GameSaveManager, engine::Component) {
    type.Operation("Clear", &GameSaveManager::Clear);
}
