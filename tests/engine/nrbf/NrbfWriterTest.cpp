/*
 * Compares NrbfWriter's output with streams that StreamBuilder assembles record by record, so a
 * wrong id, a missing record or a different order shows up as a byte difference. One test instead
 * reads the bytes back through NrbfReader and compares values, and one searches the output for a
 * single string record. Values go in as a ClassValue or as a bare StringList, which then becomes
 * the root object with id 1. The expected ids are written out as numbers, so a change in how the
 * writer numbers objects breaks these tests even when the stream would still read back.
 */
#include "engine/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/nrbf/NrbfReader.h"
#include "tests/engine/nrbf/StreamBuilder.h"

namespace engine::nrbf {
namespace {

using test::SaveRecord;
using test::StreamBuilder;

// The round trip compares the whole value first, then two members by name, so the result doesn't
// rest on ClassValue's equality alone.
TEST(NrbfWriter, WritesARecordThatReadsBack) {
    const ClassValue record = SaveRecord(StringList{{"door_open", "lever_pulled"}}, StringList{{"key"}},
                                         std::string("Cellar"), 3);

    const std::vector<std::uint8_t> bytes = NrbfWriter().Write(record);
    Result<Root> read = NrbfReader(test::SaveRecordOptions()).Read(bytes);

    // The check has to stop the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(read) << read.Message();
    const auto& root = std::get<ClassValue>(*read);
    EXPECT_EQ(root, record);
    EXPECT_EQ(*root.Get<std::string>("sceneName"), "Cellar");
    EXPECT_EQ(root.Get<StringList>("eventsSave")->items.size(), 2u);
}

// A new record: both lists hold the same empty array, written once.
TEST(NrbfWriter, EmptyRecordIsTheStandardSequence) {
    // Ids 1 to 5 are the record, its library, the two lists and the shared array. The second list
    // is a ClassWithId that points at list 3 for its member layout, and both lists reference array
    // 5, which follows them once with length 0.
    const StreamBuilder expected = StreamBuilder()
                                       .Header(1)
                                       .Library(2)
                                       .SaveRecordClass(1, 2)
                                       .Reference(3).Reference(4).Null().I32(0).I64(0)
                                       .ListClass(3)
                                       .Reference(5).I32(0).I32(0)
                                       .ClassWithId(4, 3)
                                       .Reference(5).I32(0).I32(0)
                                       .StringArray(5, 0)
                                       .End();

    // The scene name, start point and ticks are left to SaveRecord's defaults, which give the
    // Null, I32(0) and I64(0) above.
    EXPECT_EQ(NrbfWriter().Write(SaveRecord({}, {})), expected.Bytes());
}

// Ids in the order .NET hands them out: root, library, the lists, the inline
// scene string, the arrays, then the array elements. "e1" appears twice and
// is written once.
TEST(NrbfWriter, FilledRecordIsTheStandardSequence) {
    const ClassValue record =
        SaveRecord(StringList{{"e1", "e2"}}, StringList{{"key", "e1"}}, std::string("Level1"), 3);
    // An id is given out when an object is first referenced, not when its record is written. Lists
    // 3 and 4 therefore come before the inline string 5, and arrays 6 and 7 are numbered while the
    // lists are written, ahead of the elements 8, 9 and 10. In the second array "e1" is only a
    // reference to 8. Each array has 4 slots for 2 items, so a run of 2 nulls closes it.
    const StreamBuilder expected = StreamBuilder()
                                       .Header(1)
                                       .Library(2)
                                       .SaveRecordClass(1, 2)
                                       .Reference(3).Reference(4).ObjectString(5, "Level1").I32(3).I64(0)
                                       .ListClass(3)
                                       .Reference(6).I32(2).I32(2)
                                       .ClassWithId(4, 3)
                                       .Reference(7).I32(2).I32(2)
                                       .StringArray(6, 4)
                                       .ObjectString(8, "e1").ObjectString(9, "e2").Nulls256(2)
                                       .StringArray(7, 4)
                                       .ObjectString(10, "key").Reference(8).Nulls256(2)
                                       .End();

    EXPECT_EQ(NrbfWriter().Write(record), expected.Bytes());
}

// A reference to a string written before uses up an id, unless that string
// was the one looked up just before: "a b a c" gives c id 6, "a a b" gives b 4.
TEST(NrbfWriter, ReferencesUseUpIdsAsDotNetDoes) {
    // Here "a" is 3 and "b" is 4. The second "a" is written as a reference to 3 but still takes 5,
    // which leaves 6 for "c".
    const StreamBuilder abac = StreamBuilder()
                                   .Header(1)
                                   .ListClass(1).Reference(2).I32(4).I32(4)
                                   .StringArray(2, 4)
                                   .ObjectString(3, "a").ObjectString(4, "b").Reference(3).ObjectString(6, "c")
                                   .End();
    // The repeated "a" directly follows the first, so it takes no id and "b" gets 4. Three items
    // in 4 slots leave one null, written as the single-null record.
    const StreamBuilder aab = StreamBuilder()
                                  .Header(1)
                                  .ListClass(1).Reference(2).I32(3).I32(3)
                                  .StringArray(2, 4)
                                  .ObjectString(3, "a").Reference(3).ObjectString(4, "b").Null()
                                  .End();

    EXPECT_EQ(NrbfWriter().Write(StringList{{"a", "b", "a", "c"}}), abac.Bytes());
    EXPECT_EQ(NrbfWriter().Write(StringList{{"a", "a", "b"}}), aab.Bytes());
}

// Gives each index its own text. A repeated string would turn into a reference and upset the
// consecutive ids that the padding test expects.
std::string Numbered(int i) {
    std::string text = "s";
    text += std::to_string(i);
    return text;
}

StringList NumberedStrings(int count) {
    StringList list;
    for (int i = 0; i < count; ++i) list.items.emplace_back(Numbered(i));
    return list;
}

// The array is as long as the capacity of a list grown by Add, and the unused
// slots are written as the shortest null record for their count.
TEST(NrbfWriter, PadsListArraysToTheGrownCapacityWithNullRuns) {
    struct Case {
        int size;
        std::int32_t capacity;
    };
    // Capacity starts at 4 and doubles until the items fit. The sizes cover each way of padding: 4
    // of 4 leaves nothing, 3 of 4 leaves one slot, 1 of 4 and 5 of 8 leave three, 257 of 512
    // leaves 255, the largest count that fits in one byte, and 513 of 1024 leaves 511, which needs
    // the four-byte count.
    for (const Case& c : {Case{1, 4}, Case{3, 4}, Case{4, 4}, Case{5, 8}, Case{257, 512}, Case{513, 1024}}) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        const StringList list = NumberedStrings(c.size);

        StreamBuilder expected;
        expected.Header(1).ListClass(1).Reference(2).I32(c.size).I32(c.size).StringArray(2, c.capacity);
        // The list is 1 and its array 2, so the distinct strings start at 3 and rise by one.
        for (int i = 0; i < c.size; ++i) expected.ObjectString(3 + i, Numbered(i));
        const std::int32_t unused = c.capacity - c.size;
        // At most one of these three conditions holds, and with no unused slot none does, so a
        // full array ends with its last string.
        if (unused == 1) expected.Null();
        if (unused > 1 && unused < 256) expected.Nulls256(static_cast<std::uint8_t>(unused));
        if (unused >= 256) expected.NullsMultiple(unused);
        expected.End();

        EXPECT_EQ(NrbfWriter().Write(list), expected.Bytes());
    }
}

// Two null entries and the one spare slot of a 4-slot array form a single run of 3. The size field
// still says 3, since null entries count as items.
TEST(NrbfWriter, NullEntriesJoinTheRunOfUnusedSlots) {
    const StringList list{{"a", std::nullopt, std::nullopt}};
    const StreamBuilder expected = StreamBuilder()
                                       .Header(1)
                                       .ListClass(1)
                                       .Reference(2).I32(3).I32(3)
                                       .StringArray(2, 4)
                                       .ObjectString(3, "a").Nulls256(3)
                                       .End();

    EXPECT_EQ(NrbfWriter().Write(list), expected.Bytes());
}

// Lengths are UTF-8 byte counts in 7-bit groups, low group first.
TEST(NrbfWriter, PrefixesLongAndNonAsciiStringsWithTheirByteCount) {
    struct Case {
        std::string text;
        std::vector<std::uint8_t> prefix;
    };
    // The prefixes are spelled out by hand. 200 is 0x48 in its low seven bits plus 1 in the next
    // group, so it becomes 0xC8 0x01. 16384 is 1 shifted left by 14, which gives two empty groups
    // with the continuation bit set and then 0x01. 127 is the largest length that fits in one
    // byte.
    const std::vector<Case> cases = {
        {std::string(127, 'x'), {0x7F}},
        {std::string(200, 'x'), {0xC8, 0x01}},
        {std::string(16384, 'x'), {0x80, 0x80, 0x01}},
        {"Z\xC3\xBCrich \xE6\x97\xA5", {0x0B}},  // "Zürich 日": 11 bytes, 8 characters
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = NrbfWriter().Write(StringList{{c.text}});
        // Builds the record's type and id with the builder, then swaps in the hand-written prefix,
        // so the check doesn't depend on StreamBuilder encoding lengths the same way as the
        // writer. The id is 3 because the list and its array take 1 and 2.
        std::vector<std::uint8_t> record = StreamBuilder().ObjectString(3, "").Bytes();
        record.pop_back();  // the empty string's prefix
        record.insert(record.end(), c.prefix.begin(), c.prefix.end());
        record.insert(record.end(), c.text.begin(), c.text.end());

        EXPECT_NE(std::search(bytes.begin(), bytes.end(), record.begin(), record.end()), bytes.end())
            << "length " << c.text.size();
    }
}

TEST(NrbfWriter, ClassWithoutLibraryIsASystemClass) {
    const ClassValue value{"Some.Core.Type", "", {{"count", std::int32_t{7}}}};
    // No library record follows the header, and the class record ends without a library id. After
    // the member name come the two type bytes, 0 for a primitive and 8 for Int32, and then the
    // value 7.
    const StreamBuilder expected = StreamBuilder()
                                       .Header(1)
                                       .Record(RecordType::SystemClassWithMembersAndTypes)
                                       .I32(1).String("Some.Core.Type").I32(1).String("count").U8(0).U8(8)
                                       .I32(7)
                                       .End();

    EXPECT_EQ(NrbfWriter().Write(value), expected.Bytes());
}

}  // namespace
}  // namespace engine::nrbf
