/*
 * Appends the pieces of a serialisation stream to one byte vector. The small writers put down
 * integers and prefixed strings, the record methods combine them behind a type byte, and each
 * returns the builder so that calls chain in stream order. Ids, lengths and record order are taken
 * as given and not checked, which lets a test build a malformed stream as easily as a correct one.
 */
#include "tests/engine/nrbf/StreamBuilder.h"

#include <utility>

namespace engine::nrbf::test {

ReadOptions SaveRecordOptions() {
    ReadOptions options;
    options.allowedClasses = {std::string(kRecordClass), std::string(kStringListClass)};
    return options;
}

// The members must stay in the order in which SaveRecordClass names them, because the writer tests
// compare this value's output with that layout byte by byte.
ClassValue SaveRecord(StringList events, StringList items, Value sceneName, std::int32_t startPointIndex,
                      std::int64_t lastAdsWatchTimeTicks) {
    return ClassValue{std::string(kRecordClass),
                      std::string(kLibrary),
                      {{"eventsSave", std::move(events)},
                       {"items", std::move(items)},
                       {"sceneName", std::move(sceneName)},
                       {"startPointIndex", startPointIndex},
                       {"lastAdsWatchTimeTicks", lastAdsWatchTimeTicks}}};
}

StreamBuilder& StreamBuilder::U8(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
}

StreamBuilder& StreamBuilder::I32(std::int32_t value) {
    // Low byte first. The cast to unsigned comes before the shift so that a negative value gives
    // its two's complement bytes: -1 becomes four times 0xFF.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return *this;
}

StreamBuilder& StreamBuilder::I64(std::int64_t value) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
    return *this;
}

StreamBuilder& StreamBuilder::String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // Sends seven bits at a time, lowest first, with the top bit set while more follow. For 300
    // the first byte is 0xAC and the rest is 2, so the prefix is AC 02. The narrowing cast drops
    // the bits above the low eight.
    while (length >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
}

StreamBuilder& StreamBuilder::Record(RecordType type) { return U8(static_cast<std::uint8_t>(type)); }

StreamBuilder& StreamBuilder::Append(const std::vector<std::uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

StreamBuilder& StreamBuilder::Header(std::int32_t rootId) {
    // After the root id come the header id -1 and the format version, 1 and 0.
    return Record(RecordType::SerializedStreamHeader).I32(rootId).I32(-1).I32(1).I32(0);
}

StreamBuilder& StreamBuilder::Library(std::int32_t id, std::string_view name) {
    return Record(RecordType::BinaryLibrary).I32(id).String(name);
}

StreamBuilder& StreamBuilder::SaveRecordClass(std::int32_t id, std::int32_t libraryId) {
    Record(RecordType::ClassWithMembersAndTypes).I32(id).String(kRecordClass).I32(5);
    String("eventsSave").String("items").String("sceneName").String("startPointIndex").String("lastAdsWatchTimeTicks");
    // One type byte for each of the five members in order: 3 for a system class, 1 for a string, 0
    // for a primitive.
    U8(3).U8(3).U8(1).U8(0).U8(0);
    // Only the types that need more detail get an entry here: a class name for each list, then 8
    // for Int32 and 9 for Int64. The string has none, so a new member may need a change in both
    // lines.
    String(kStringListClass).String(kStringListClass).U8(8).U8(9);
    return I32(libraryId);
}

StreamBuilder& StreamBuilder::ListClass(std::int32_t id) {
    Record(RecordType::SystemClassWithMembersAndTypes).I32(id).String(kStringListClass).I32(3);
    String("_items").String("_size").String("_version");
    // The string array (6) needs no further detail; the two primitives are both Int32 (8).
    return U8(6).U8(0).U8(0).U8(8).U8(8);
}

StreamBuilder& StreamBuilder::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    // Carries no member names or types: metadataId is the id of an earlier object whose class
    // record described them.
    return Record(RecordType::ClassWithId).I32(id).I32(metadataId);
}

StreamBuilder& StreamBuilder::StringArray(std::int32_t id, std::int32_t length) {
    return Record(RecordType::ArraySingleString).I32(id).I32(length);
}

StreamBuilder& StreamBuilder::ObjectString(std::int32_t id, std::string_view text) {
    return Record(RecordType::BinaryObjectString).I32(id).String(text);
}

StreamBuilder& StreamBuilder::Reference(std::int32_t id) { return Record(RecordType::MemberReference).I32(id); }

StreamBuilder& StreamBuilder::Null() { return Record(RecordType::ObjectNull); }

StreamBuilder& StreamBuilder::Nulls256(std::uint8_t count) {
    return Record(RecordType::ObjectNullMultiple256).U8(count);
}

StreamBuilder& StreamBuilder::NullsMultiple(std::int32_t count) {
    return Record(RecordType::ObjectNullMultiple).I32(count);
}

StreamBuilder& StreamBuilder::End() { return Record(RecordType::MessageEnd); }

}  // namespace engine::nrbf::test
