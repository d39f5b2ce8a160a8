#pragma once
// Assembles serialisation streams record by record, so tests can state the
// expected bytes of the standard sequence and build the alternative and
// broken forms a reader must handle.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Format.h"
#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/Value.h"

namespace engine::nrbf::test {

inline constexpr std::string_view kRecordClass = "GameSaveManager+GameSaveData";
inline constexpr std::string_view kLibrary = "tapquest";

// Options that accept the save record and List<string>, as the game passes them.
ReadOptions SaveRecordOptions();

// The save record with its five members, in the library kLibrary.
ClassValue SaveRecord(StringList events, StringList items, Value sceneName = Null{}, std::int32_t startPointIndex = 0,
                      std::int64_t lastAdsWatchTimeTicks = 0);

class StreamBuilder {
public:
    StreamBuilder& U8(std::uint8_t value);
    StreamBuilder& I32(std::int32_t value);
    StreamBuilder& I64(std::int64_t value);
    StreamBuilder& String(std::string_view text);  // length-prefixed
    StreamBuilder& Record(RecordType type);
    StreamBuilder& Append(const std::vector<std::uint8_t>& bytes);

    StreamBuilder& Header(std::int32_t rootId = 1);
    StreamBuilder& Library(std::int32_t id, std::string_view name = kLibrary);
    // ClassWithMembersAndTypes of the save record, up to its member values:
    // eventsSave and items as lists, sceneName String, then Int32 and Int64.
    StreamBuilder& SaveRecordClass(std::int32_t id, std::int32_t libraryId);
    // SystemClassWithMembersAndTypes of List<string>, up to its member values
    // (_items, _size, _version).
    StreamBuilder& ListClass(std::int32_t id);
    StreamBuilder& ClassWithId(std::int32_t id, std::int32_t metadataId);
    StreamBuilder& StringArray(std::int32_t id, std::int32_t length);
    StreamBuilder& ObjectString(std::int32_t id, std::string_view text);
    StreamBuilder& Reference(std::int32_t id);
    StreamBuilder& Null();
    StreamBuilder& Nulls256(std::uint8_t count);
    StreamBuilder& NullsMultiple(std::int32_t count);
    StreamBuilder& End();

    const std::vector<std::uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<std::uint8_t> bytes;
};

}  // namespace engine::nrbf::test
