#pragma once
// The one save slot: "playerSave.dat" in the persistent data folder, one
// MS-NRBF stream whose root is a GameSaveManager+GameSaveData record.
//
// A save is written whole to a temporary file that is then renamed over the
// old one, so a failed write leaves the previous save as it was; game
// instances saving into one folder take turns (engine::WriteFileAtomically).
// A record the reader would refuse (too many strings, too much text) is not
// written at all. Reading is tolerant the other way: the stream ends at its
// end record, and anything after it (an older, longer save written in place)
// is ignored. A file is looked at before it is read: one without a stream
// header, or larger than any save can be, is refused unread. Every read
// failure gives an empty record.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Files.h"
#include "engine/object/Component.h"
#include "engine/base/Result.h"
#include "engine/reflect/TypeRegistry.h"

class GameSaveManager : public engine::Component {
public:
    TQ_REFLECT(GameSaveManager)

    // The save record; a new one has empty lists, no scene name and zeros.
    struct GameSaveData {
        std::vector<std::string> eventsSave;
        std::vector<std::string> items;
        std::optional<std::string> sceneName;
        std::int32_t startPointIndex = 0;
        // Kept for the file layout; the game writes 0 and never reads it.
        std::int64_t lastAdsWatchTimeTicks = 0;

        bool operator==(const GameSaveData&) const = default;
    };

    // The record's class and code library as written into the stream.
    static constexpr std::string_view kRecordClassName = "GameSaveManager+GameSaveData";
    static constexpr std::string_view kLibraryName = "tapquest";
    static constexpr std::string_view kFileName = "playerSave.dat";
    // The error line of every failed read.
    static constexpr std::string_view kReadError = "Can not deserialize the saved data";
    // No stream the reader accepts is longer (its limits on strings and objects).
    static constexpr std::size_t kMaxFileBytes = engine::kMaxPersistentFileBytes;

    // Writes the record over the save file; a failure is logged and leaves the old file.
    void SaveData(const GameSaveData& gameData);
    // SaveData with a new record.
    void Clear();
    // The saved record; a new one when there is no file (silently) or the
    // file cannot be read as a record (with the error line).
    GameSaveData LoadData() const;
    // Whether the file exists and reads as a stream, whatever its root object.
    bool CheckValidSave() const;

    // The save file of this engine's persistent folder.
    std::filesystem::path SavePath() const;
    static std::filesystem::path SavePath(const std::filesystem::path& persistentFolder);

    // The same operations on any file, for tools and tests. The messages name the file.
    static engine::Result<void> WriteFile(const std::filesystem::path& file, const GameSaveData& gameData);
    static engine::Result<GameSaveData> ReadFile(const std::filesystem::path& file);
    static bool IsValidFile(const std::filesystem::path& file);

    static std::vector<std::uint8_t> Serialize(const GameSaveData& gameData);
    // Fails for a stream that is not well formed or whose root is not a save record.
    static engine::Result<GameSaveData> Deserialize(std::span<const std::uint8_t> stream);
    // Whether the stream is well formed, whatever its root.
    static bool IsValidStream(std::span<const std::uint8_t> stream);

protected:
    // Removes what saves killed part-way left beside the save file.
    void OnCreated() override;
};
