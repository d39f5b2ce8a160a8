/*
 * Checks the reader against three kinds of input: streams from NrbfWriter, equivalent streams that
 * StreamBuilder spells out record by record, and damaged streams that must be refused with a
 * certain message. Both tables are functions that return rows; AlternativeForms also lends single
 * streams to the truncation and depth tests through FormBytes, and HostileStreams serves both Read
 * and ReadView. Most forms describe the same record, kSample, so a change to it touches many rows.
 * The last tests lower a limit, or build small streams that would expand beyond the default ones.
 */
#include "engine/nrbf/NrbfReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/NrbfWriter.h"
#include "tests/engine/nrbf/StreamBuilder.h"

namespace engine::nrbf {
namespace {

using test::kLibrary;
using test::kRecordClass;
using test::SaveRecord;
using test::StreamBuilder;

// The default options are those for the save record, the class most streams here contain. They are
// taken by value so that a test can pass a changed copy and go on using its own.
Result<Root> Read(const std::vector<std::uint8_t>& bytes, ReadOptions options = test::SaveRecordOptions()) {
    return NrbfReader(std::move(options)).Read(bytes);
}

TEST(NrbfReader, ReadsTheRootObject) {
    const std::vector<std::uint8_t> bytes =
        NrbfWriter().Write(SaveRecord(StringList{{"intro_seen"}}, StringList{}, std::string("Hall"), 1));

    Result<Root> root = NrbfReader(test::SaveRecordOptions()).Read(bytes);

    ASSERT_TRUE(root) << root.Message();
    const ClassValue& record = std::get<ClassValue>(*root);
    EXPECT_EQ(record.className, kRecordClass);
    EXPECT_EQ(record.libraryName, kLibrary);
    // The items are optional strings because a list may hold nulls, which must stay distinct from
    // empty strings.
    EXPECT_EQ(record.Get<StringList>("eventsSave")->items, (std::vector<std::optional<std::string>>{"intro_seen"}));
    EXPECT_EQ(*record.Get<std::string>("sceneName"), "Hall");
    EXPECT_EQ(*record.Get<std::int32_t>("startPointIndex"), 1);
}

TEST(NrbfReader, ReadsBackWhatTheWriterWrote) {
    StringList many;
    // Every seventh string is 300 bytes long, so its length needs a prefix of two bytes where 5
    // fits in one. The letter repeats after 26 strings, so many of the 600 are equal to an earlier
    // one.
    for (int i = 0; i < 600; ++i) many.items.emplace_back(std::string(i % 7 == 0 ? 300 : 5, static_cast<char>('a' + i % 26)));
    // The roots take in lists that are empty, a string shared by both lists, empty strings beside
    // nulls, text in UTF-8 and the extremes of both integer types. The smallest Int64 is written
    // as a subtraction because its positive counterpart does not fit the type.
    const std::vector<Root> roots = {
        SaveRecord({}, {}),
        SaveRecord(StringList{{"a", "b"}}, StringList{{"b", "a"}}, std::string("a"), -3, -1),
        SaveRecord(StringList{{"", std::nullopt, "x"}}, StringList{{std::nullopt}}, std::string(""), 2147483647,
                   std::int64_t{-9223372036854775807 - 1}),
        SaveRecord(many, StringList{{"K\xC3\xA4se", "\xE6\x97\xA5\xE6\x9C\xAC", "line\nbreak"}}),
        StringList{},
        StringList{{"only", "a", "list"}},
    };
    for (const Root& root : roots) {
        // The writer has one overload for a record and one for a list, so the variant has to be
        // opened before the call.
        const std::vector<std::uint8_t> bytes = std::holds_alternative<ClassValue>(root)
                                                    ? NrbfWriter().Write(std::get<ClassValue>(root))
                                                    : NrbfWriter().Write(std::get<StringList>(root));
        Result<Root> read = Read(bytes);
        ASSERT_TRUE(read) << read.Message();
        EXPECT_EQ(*read, root);
    }
}

// The graph of SaveRecord({"a", "b"}, {"c"}, "S", 5, 9) in the forms a
// writer other than ours may choose.
const ClassValue kSample = SaveRecord(StringList{{"a", "b"}}, StringList{{"c"}}, std::string("S"), 5, 9);

// Writes the start of the general array record: id, array type 0 for a single dimension, rank 1,
// the length and element type 1 for strings. The elements have to follow. The builder comes in and
// goes out by value, so callers assign the result back.
StreamBuilder BinaryArrayOfStrings(StreamBuilder b, std::int32_t id, std::int32_t length) {
    return b.Record(RecordType::BinaryArray).I32(id).U8(0).I32(1).I32(length).U8(1);
}

struct FormCase {
    // Also the key by which FormBytes finds a row, so renaming a row means changing the tests that
    // ask for it.
    const char* name;
    std::vector<std::uint8_t> bytes;
    Root expected;
};

// A table, one row per form, so it runs long: each row is a stream spelled
// out byte by byte beside what it must read as, and splitting it would only
// scatter the rows.
std::vector<FormCase> AlternativeForms() {
    std::vector<FormCase> cases;
    // Begins a stream whose root is object 1, a save record of library 2. The five member values
    // have to come next, in order: two lists, a string, an Int32 and an Int64.
    auto standardStart = [] {
        return StreamBuilder().Header(1).Library(2).SaveRecordClass(1, 2);
    };
    // Writes the two list objects, 3 and 4, with their _items, _size and _version. The second
    // borrows its class description from the first. Their arrays, 6 and 7, are just referred to,
    // so the row has to define them itself, before or after.
    auto lists = [](StreamBuilder b, std::int32_t sizeA, std::int32_t sizeB) {
        return b.ListClass(3).Reference(6).I32(sizeA).I32(0).ClassWithId(4, 3).Reference(7).I32(sizeB).I32(0);
    };

    {
        // The rows share one numbering: 1 is the root, 2 the library, 3 and 4 the lists, 5 the
        // scene name, 6 and 7 the arrays, and 8 onwards their strings. An array is longer or
        // shorter by its row, but the list's size decides how much of it is read.
        StreamBuilder b = lists(standardStart().Reference(3).Reference(4).ObjectString(5, "S").I32(5).I64(9), 2, 1);
        b = BinaryArrayOfStrings(b, 6, 2).ObjectString(8, "a").ObjectString(9, "b");
        b = BinaryArrayOfStrings(b, 7, 1).ObjectString(10, "c");
        cases.push_back({"string arrays as BinaryArray", b.End().Bytes(), kSample});
    }
    {
        StreamBuilder b = lists(standardStart().Reference(3).Reference(4).ObjectString(5, "S").I32(5).I64(9), 2, 1);
        // The length of 8 is made up of 2 strings, 1 single null, a run of 2 and a run of 3. The
        // list has size 2, so the nulls are spare capacity and do not appear in the result.
        b.StringArray(6, 8).ObjectString(8, "a").ObjectString(9, "b").Null().Nulls256(2).NullsMultiple(3);
        b.StringArray(7, 4).ObjectString(10, "c").Null().Null().Null();
        cases.push_back({"every null record form", b.End().Bytes(), kSample});
    }
    {
        // Arrays before the lists that hold them, the root between, its
        // scene string as a record of its own after it.
        StreamBuilder b = StreamBuilder().Header(1).StringArray(6, 2).ObjectString(8, "a").ObjectString(9, "b");
        // When the root is read, array 6 is already known, while lists 3 and 4 and string 5 are
        // still to come. References therefore cannot be resolved until the records have been read.
        b.Library(2).SaveRecordClass(1, 2).Reference(3).Reference(4).Reference(5).I32(5).I64(9);
        b.ObjectString(5, "S");
        b = lists(b, 2, 1).StringArray(7, 1).ObjectString(10, "c");
        cases.push_back({"references forward and back", b.End().Bytes(), kSample});
    }
    {
        StreamBuilder b = lists(standardStart().Reference(3).Reference(4).ObjectString(5, "S").I32(5).I64(9), 2, 1);
        // The second element of array 6 is the scene name, defined inside the root, and array 7
        // takes its string from array 6. An id is good across the whole stream, not just within
        // one object.
        b.StringArray(6, 2).ObjectString(8, "a").Reference(5).StringArray(7, 1).Reference(8);
        cases.push_back({"shared strings", b.End().Bytes(),
                         SaveRecord(StringList{{"a", "S"}}, StringList{{"a"}}, std::string("S"), 5, 9)});
    }
    {
        StreamBuilder b = standardStart().Reference(3).Reference(4).ObjectString(5, "S").I32(5).I64(9);
        // Both lists point at array 6 but with sizes 2 and 1, so one reads a and b and the other a
        // alone. The size belongs to the list and not to the array.
        b.ListClass(3).Reference(6).I32(2).I32(0).ClassWithId(4, 3).Reference(6).I32(1).I32(0);
        b.StringArray(6, 2).ObjectString(8, "a").ObjectString(9, "b");
        cases.push_back({"one array shared by two lists", b.End().Bytes(),
                         SaveRecord(StringList{{"a", "b"}}, StringList{{"a"}}, std::string("S"), 5, 9)});
    }
    {
        // Without member types in the class record the reader cannot tell what a bare number is,
        // so each one travels in a record that names its type: 8 for Int32, 9 for Int64. The
        // builder is passed by reference here and changed in place.
        auto int32 = [](StreamBuilder& s, std::int32_t v) { s.Record(RecordType::MemberPrimitiveTyped).U8(8).I32(v); };
        StreamBuilder b = StreamBuilder().Header(1).Library(2);
        // This record gives the id, the class name, the member count and the names, and then goes
        // straight to the library id, with no types between.
        b.Record(RecordType::ClassWithMembers).I32(1).String(kRecordClass).I32(5);
        b.String("eventsSave").String("items").String("sceneName").String("startPointIndex");
        b.String("lastAdsWatchTimeTicks").I32(2);
        b.Reference(3).Reference(4).ObjectString(5, "S");
        int32(b, 5);
        b.Record(RecordType::MemberPrimitiveTyped).U8(9).I64(9);
        b.Record(RecordType::SystemClassWithMembers).I32(3).String(kStringListClass).I32(3);
        b.String("_items").String("_size").String("_version").Reference(6);
        int32(b, 2);
        int32(b, 0);
        // The second list reuses a description that has no types, so its numbers need the typed
        // records as well.
        b.ClassWithId(4, 3).Reference(7);
        int32(b, 1);
        int32(b, 0);
        b.StringArray(6, 2).ObjectString(8, "a").ObjectString(9, "b").StringArray(7, 1).ObjectString(10, "c");
        cases.push_back({"class records without member types", b.End().Bytes(), kSample});
    }
    {
        StreamBuilder b = StreamBuilder().Header(1).Library(2);
        b.Record(RecordType::ClassWithMembersAndTypes).I32(1).String(kRecordClass).I32(5);
        b.String("eventsSave").String("items").String("sceneName").String("startPointIndex");
        // Five times type code 2, which declares every member as Object and takes no further
        // details, so the library id follows at once.
        b.String("lastAdsWatchTimeTicks").U8(2).U8(2).U8(2).U8(2).U8(2).I32(2);
        b.Reference(3).Reference(4).ObjectString(5, "S");
        // A member declared as Object does not say which primitive it holds, so the numbers come
        // in typed records although the class has member types.
        b.Record(RecordType::MemberPrimitiveTyped).U8(8).I32(5).Record(RecordType::MemberPrimitiveTyped).U8(9).I64(9);
        b = lists(b, 2, 1).StringArray(6, 2).ObjectString(8, "a").ObjectString(9, "b");
        b.StringArray(7, 1).ObjectString(10, "c");
        cases.push_back({"members declared as Object", b.End().Bytes(), kSample});
    }
    {
        // The first list and its array written inside the root's member
        // values, after a library record the format allows there.
        StreamBuilder b = standardStart();
        // List 3 stands where the root's first value is expected, and array 6 in turn where the
        // list's first value is expected. The 2 and 0 after the array finish the list, and only
        // then does the root go on with its reference to list 4.
        b.Library(20, "Unused, Version=1.0.0.0").ListClass(3);
        b.StringArray(6, 2).ObjectString(8, "a").ObjectString(9, "b").I32(2).I32(0);
        b.Reference(4).ObjectString(5, "S").I32(5).I64(9);
        b.ClassWithId(4, 3).Reference(7).I32(1).I32(0).StringArray(7, 1).ObjectString(10, "c");
        cases.push_back({"objects inline in member values", b.End().Bytes(), kSample});
    }
    {
        StreamBuilder b = standardStart().Reference(3).Reference(4).Null().I32(0).I64(0);
        // A list without an array is accepted here because its size is 0, and it reads as an empty
        // list.
        b.ListClass(3).Null().I32(0).I32(0).ClassWithId(4, 3).Reference(7).I32(1).I32(0);
        b.StringArray(7, 1).ObjectString(10, "c");
        cases.push_back({"a null _items array for an empty list", b.End().Bytes(), SaveRecord({}, StringList{{"c"}})});
    }
    {
        const std::vector<std::uint8_t> longer =
            NrbfWriter().Write(SaveRecord(StringList{{"one", "two", "three", "four"}}, StringList{{"five"}},
                                          std::string("Somewhere"), 7));
        std::vector<std::uint8_t> bytes = NrbfWriter().Write(kSample);
        // Imitates a file in which a shorter stream was written over a longer one without cutting
        // it off. The reader must stop at the end record and ignore the rest. The copy starts at
        // the shorter stream's length, so the other stream must stay the longer one if either is
        // edited.
        bytes.insert(bytes.end(), longer.begin() + static_cast<std::ptrdiff_t>(bytes.size()), longer.end());
        cases.push_back({"an older, longer stream after the end record", bytes, kSample});
    }
    // The root may be a list by itself. Its array has 4 places, one string and a run of 3 nulls,
    // of which the size of 1 keeps the string; the _version of 1 has no effect on the value.
    cases.push_back({"a lone list",
                     StreamBuilder()
                         .Header(1)
                         .ListClass(1).Reference(2).I32(1).I32(1)
                         .StringArray(2, 4).ObjectString(3, "x").Nulls256(3)
                         .End()
                         .Bytes(),
                     StringList{{"x"}}});
    cases.push_back({"a lone string", StreamBuilder().Header(1).ObjectString(1, "hello").End().Bytes(),
                     std::string("hello")});
    // Ids are arbitrary Int32 values, so the reader cannot use them as indexes or expect them to
    // be small, positive or close together.
    cases.push_back({"ids far apart, negative ones too",
                     StreamBuilder()
                         .Header(-2000000000)
                         .ListClass(-2000000000).Reference(1000000).I32(2).I32(0)
                         .StringArray(1000000, 2).ObjectString(7, "x").Reference(7)
                         .End()
                         .Bytes(),
                     StringList{{"x", "x"}}});
    return cases;
}

// Builds the whole table to find one row, which is cheap enough for a test. The failure is
// recorded with ADD_FAILURE because the ASSERT macros return without a value and cannot be used in
// a function that returns one. The caller then gets an empty stream.
std::vector<std::uint8_t> FormBytes(std::string_view name) {
    for (const FormCase& c : AlternativeForms()) {
        if (c.name == name) return c.bytes;
    }
    ADD_FAILURE() << "no form named " << name;
    return {};
}

TEST(NrbfReader, AcceptsEquivalentForms) {
    for (const FormCase& c : AlternativeForms()) {
        SCOPED_TRACE(c.name);
        Result<Root> root = Read(c.bytes);
        // A fatal check, as the comparison below reads the result and may do so just when there is
        // one.
        ASSERT_TRUE(root) << root.Message();
        EXPECT_EQ(*root, c.expected);
    }
}

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // A part of the message and not all of it; a row quotes as much as it takes to recognise the
    // error.
    const char* error;
};

// An open list as the root. The caller goes on with its _items, _size and _version and then any
// records these refer to.
StreamBuilder ListRoot() { return StreamBuilder().Header(1).ListClass(1); }

// Stops right after the member's type code. The caller adds what that code calls for, then library
// id 2, then the value: a Boolean member is code 0, primitive type 1, the library id and one byte.
StreamBuilder RecordClassWithOneMember(std::uint8_t binaryType) {
    return StreamBuilder()
        .Header(1)
        .Library(2)
        .Record(RecordType::ClassWithMembersAndTypes)
        .I32(1).String(kRecordClass).I32(1).String("field").U8(binaryType);
}

// A table like AlternativeForms: one row per damaged stream and the error
// it must give, long because the rows are data.
std::vector<BadCase> HostileStreams() {
    using R = RecordType;
    // The offsets can be worked out by hand. The header is 17 bytes, one for the record type and
    // four Int32 values, so the first record starts at 17. A one-letter string takes 7 bytes
    // (type, id, length, letter), so the next starts at 24 and a third at 31. A string's length
    // prefix is at 22. Prefixes carry 7 bits a byte, lowest first: four 0xFF bytes and 0x07 make
    // 2147483647, the largest Int32, and 0x0F as the last byte makes 4294967295.
    return {
        {"empty input", {}, "at offset 0: stream ends inside the stream header"},
        {"no header", StreamBuilder().End().Bytes(), "starts with record type 11 (MessageEnd)"},
        {"format version 2.0", StreamBuilder().Record(R::SerializedStreamHeader).I32(1).I32(-1).I32(2).I32(0).End().Bytes(),
         "format version 2.0 is not supported"},
        {"no end record", StreamBuilder().Header(1).ObjectString(1, "a").Bytes(),
         "at offset 24: stream ends before the MessageEnd record"},
        {"unknown record type", StreamBuilder().Header(1).U8(99).Bytes(), "at offset 17: unknown record type 99"},
        {"object array", StreamBuilder().Header(1).Record(R::ArraySingleObject).I32(1).I32(0).End().Bytes(),
         "(ArraySingleObject) is not supported"},
        {"method call", StreamBuilder().Header(1).Record(R::MethodCall).End().Bytes(), "(MethodCall) is not supported"},
        {"member value at the top level", StreamBuilder().Header(1).Reference(1).End().Bytes(),
         "(MemberReference) cannot stand here"},
        {"string longer than the stream",
         StreamBuilder().Header(1).Record(R::BinaryObjectString).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).End().Bytes(),
         "at offset 22: stream ends inside a string value (2147483647 bytes needed, 1 left)"},
        {"length prefix over 5 bytes",
         StreamBuilder().Header(1).Record(R::BinaryObjectString).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0).Bytes(),
         "length prefix of a string value is longer than 5 bytes"},
        {"length prefix above Int32",
         StreamBuilder().Header(1).Record(R::BinaryObjectString).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F).Bytes(),
         "length 4294967295 of a string value is out of range"},
        {"huge member count",
         StreamBuilder().Header(1).Record(R::SystemClassWithMembers).I32(1).String(kStringListClass).I32(0x7FFFFFFF).End().Bytes(),
         "stream ends inside the 2147483647 member names of class 'System.Collections.Generic.List`1[[System.String,"},
        {"negative member count",
         StreamBuilder().Header(1).Record(R::SystemClassWithMembers).I32(1).String(kStringListClass).I32(-1).End().Bytes(),
         "member count -1 of class 'System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
         "Cul...' is negative"},
        {"negative array length", StreamBuilder().Header(1).StringArray(1, -5).End().Bytes(), "array length -5 is negative"},
        {"huge array of nulls", StreamBuilder().Header(1).StringArray(1, 0x7FFFFFFF).NullsMultiple(0x7FFFFFFF).End().Bytes(),
         "array of 2147483647 elements takes the stream over its limit of 1000000 array elements"},
        {"null run past the array's end", StreamBuilder().Header(1).StringArray(1, 2).Nulls256(3).End().Bytes(),
         "3 nulls overrun the 2 elements left in array 1"},
        {"negative null count", StreamBuilder().Header(1).StringArray(1, 2).NullsMultiple(-1).End().Bytes(),
         "null count -1 is negative"},
        {"class not allowed",
         StreamBuilder().Header(1).Library(2).Record(R::ClassWithMembersAndTypes).I32(1).String("System.IO.FileInfo").I32(0).I32(2).End().Bytes(),
         "class 'System.IO.FileInfo' is not allowed"},
        {"list of another element type",
         StreamBuilder().Header(1).Record(R::SystemClassWithMembersAndTypes).I32(1)
             .String("System.Collections.Generic.List`1[[System.Int32, mscorlib]]").I32(0).End().Bytes(),
         "class 'System.Collections.Generic.List`1[[System.Int32, mscorlib]]' is not allowed"},
        {"member declared as a class not allowed",
         RecordClassWithOneMember(3).String("System.Delegate").I32(2).Null().End().Bytes(),
         "class 'System.Delegate' is not allowed"},
        {"class name with control bytes", StreamBuilder().Header(1).Record(R::SystemClassWithMembers).I32(1).String("a\nb\x01").Bytes(),
         "class 'a\\x0ab\\x01' is not allowed"},
        {"object id defined twice", StreamBuilder().Header(1).ObjectString(1, "a").ObjectString(1, "b").End().Bytes(),
         "at offset 24: object id 1 is defined twice (first at offset 17)"},
        {"object id defined twice among ids far apart",
         StreamBuilder().Header(5).ObjectString(5, "a").ObjectString(1000000, "b").ObjectString(5, "c").End().Bytes(),
         "at offset 31: object id 5 is defined twice (first at offset 17)"},
        {"library id defined twice", StreamBuilder().Header(1).Library(2).Library(2).End().Bytes(),
         "library id 2 is defined twice"},
        {"object id 0", StreamBuilder().Header(1).ObjectString(0, "a").End().Bytes(), "object id 0 is not valid"},
        {"dangling member reference", ListRoot().Reference(9).I32(0).I32(0).End().Bytes(),
         "object 1 refers to object 9, which no record defines"},
        {"dangling array element", ListRoot().Reference(2).I32(1).I32(1).StringArray(2, 1).Reference(9).End().Bytes(),
         "object 2 refers to object 9, which no record defines"},
        {"dangling reference the root does not reach",
         StreamBuilder().Header(1).ObjectString(1, "root").StringArray(2, 1).Reference(3).End().Bytes(),
         "object 2 refers to object 3"},
        {"array element that is not a string", ListRoot().Reference(2).I32(1).I32(1).StringArray(2, 1).Reference(1).End().Bytes(),
         "string array 2 holds object 1, which is not a string"},
        {"class record as array element", ListRoot().Reference(2).I32(1).I32(1).StringArray(2, 1).ListClass(3).Bytes(),
         "(SystemClassWithMembersAndTypes) cannot be an element of a string array"},
        {"metadata never defined", StreamBuilder().Header(1).ClassWithId(1, 7).End().Bytes(),
         "object 1 reuses the metadata of object 7, which no earlier class record defines"},
        {"metadata defined only later",
         StreamBuilder().Header(1).ClassWithId(1, 3).Reference(2).I32(0).I32(0).ListClass(3).Bytes(),
         "reuses the metadata of object 3"},
        {"library never defined", StreamBuilder().Header(1).SaveRecordClass(1, 2).Bytes(),
         "class 'GameSaveManager+GameSaveData' names library 2, which no earlier BinaryLibrary record defines"},
        {"root never defined", StreamBuilder().Header(7).ObjectString(1, "a").End().Bytes(),
         "at offset 1: the root object 7 is not defined by any record"},
        {"root is a bare array", StreamBuilder().Header(1).StringArray(1, 0).End().Bytes(), "root object is a bare array"},
        {"_size beyond the array", ListRoot().Reference(2).I32(5).I32(0).StringArray(2, 4).Nulls256(4).End().Bytes(),
         "list object 1 has _size 5 but its array holds only 4 elements"},
        {"negative _size", ListRoot().Reference(2).I32(-1).I32(0).StringArray(2, 0).End().Bytes(),
         "list object 1 has no valid Int32 _size"},
        {"list without _items",
         StreamBuilder().Header(1).Record(R::SystemClassWithMembersAndTypes).I32(1).String(kStringListClass).I32(1)
             .String("_size").U8(0).U8(8).I32(0).End().Bytes(),
         "list object 1 lacks its _items or _size member"},
        {"_items that is a string", ListRoot().Reference(2).I32(0).I32(0).ObjectString(2, "x").End().Bytes(),
         "list object 1: _items is not a string array"},
        {"record holding a record",
         StreamBuilder().Header(1).Library(2).SaveRecordClass(1, 2).Reference(1).Reference(1).Null().I32(0).I64(0).End().Bytes(),
         "member 'eventsSave' of class 'GameSaveManager+GameSaveData' holds an object of class "
         "'GameSaveManager+GameSaveData'; expected a string or a list"},
        {"Boolean member", RecordClassWithOneMember(0).U8(1).I32(2).U8(1).End().Bytes(),
         "member 'field' of class 'GameSaveManager+GameSaveData' is of primitive type 1 (Boolean); only Int32 and "
         "Int64 are supported"},
        {"primitive type 4", RecordClassWithOneMember(0).U8(4).I32(2).End().Bytes(), "has invalid primitive type 4"},
        {"primitive type String", RecordClassWithOneMember(0).U8(18).I32(2).End().Bytes(), "has invalid primitive type 18"},
        {"unknown member type", RecordClassWithOneMember(8).I32(2).End().Bytes(), "has unknown type code 8"},
        {"null run as member value",
         StreamBuilder().Header(1).Record(R::SystemClassWithMembers).I32(1).String(kStringListClass).I32(1)
             .String("_items").Nulls256(2).End().Bytes(),
         "(ObjectNullMultiple256) can only be an array element"},
        {"untyped primitive for a String member", RecordClassWithOneMember(1).I32(2)
             .Record(R::MemberPrimitiveTyped).U8(8).I32(1).End().Bytes(),
         "member 'field' of class 'GameSaveManager+GameSaveData' has a declared type"},
        {"jagged array", StreamBuilder().Header(1).Record(R::BinaryArray).I32(1).U8(1).I32(1).I32(0).U8(1).End().Bytes(),
         "array 1 has array type 1 and rank 1; only single-dimension arrays without lower bounds are supported"},
        {"two-dimensional array", StreamBuilder().Header(1).Record(R::BinaryArray).I32(1).U8(2).I32(2).I32(1).I32(1).U8(1).End().Bytes(),
         "rank 2"},
        {"array of Int32", StreamBuilder().Header(1).Record(R::BinaryArray).I32(1).U8(0).I32(1).I32(1).U8(0).U8(8).End().Bytes(),
         "array 1 has element type 0; only string arrays are supported"},
    };
}

TEST(NrbfReader, RefusesHostileStreamsWithAMessage) {
    for (const BadCase& c : HostileStreams()) {
        SCOPED_TRACE(c.name);
        Result<Root> root = Read(c.bytes);
        ASSERT_FALSE(root);
        EXPECT_NE(root.Message().find(c.error), std::string::npos) << root.Message();
        // Every message has to begin with the place in the stream, whatever the error, including
        // errors found after all records have been read.
        EXPECT_EQ(root.Message().rfind("at offset ", 0), 0u) << root.Message();
    }
}

// ReadView is Read without the copies: its texts lie in the input, and it
// refuses what Read refuses with the same message.
TEST(NrbfReader, ReadViewBorrowsTheInputAndRefusesAlike) {
    const std::vector<std::uint8_t> bytes =
        NrbfWriter().Write(SaveRecord(StringList{{"intro_seen", std::nullopt}}, StringList{}, std::string("Hall"), 1));
    const NrbfReader reader(test::SaveRecordOptions());
    // The scratch memory is handed to the reader for building the view, so it is declared first
    // and outlives the view, as do the input bytes.
    ReadScratch scratch;
    Result<StreamView> view = reader.ReadView(bytes, scratch.Memory());
    ASSERT_TRUE(view) << view.Message();
    const ClassView& record = std::get<ClassView>(view->Root());
    EXPECT_EQ(record.className, kRecordClass);
    const ListView events = *record.Get<ListView>("eventsSave");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "intro_seen");
    // The null element has to come through as no value and not as an empty text.
    EXPECT_FALSE(events[1].has_value());
    const std::string_view scene = *record.Get<std::string_view>("sceneName");
    EXPECT_EQ(scene, "Hall");
    const auto* first = reinterpret_cast<const char*>(bytes.data());
    // Shows that the text was not copied: it has to lie wholly between the first and the last byte
    // of the input. The cast is needed because the input holds bytes and the view holds
    // characters.
    EXPECT_TRUE(scene.data() >= first && scene.data() + scene.size() <= first + bytes.size());

    for (const BadCase& c : HostileStreams()) {
        SCOPED_TRACE(c.name);
        ReadScratch each;
        Result<StreamView> refused = reader.ReadView(c.bytes, each.Memory());
        ASSERT_FALSE(refused);
        // The expected text comes from Read itself, so the two entry points cannot drift apart,
        // not even in the offset they report.
        EXPECT_EQ(refused.Message(), Read(c.bytes).Message());
    }
}

TEST(NrbfReader, FailsCleanlyOnEveryTruncation) {
    // The streams are chosen so that cuts fall in many kinds of places: inside a two-byte length
    // prefix (the string of 300), between typed records, and inside objects nested in others. A
    // row with bytes after its end record would not do, as some of its prefixes are complete
    // streams.
    const std::vector<std::vector<std::uint8_t>> streams = {
        NrbfWriter().Write(SaveRecord(StringList{{"a", "b", "a"}}, StringList{{"b", std::nullopt}},
                                      std::string(300, 's'), 3)),
        FormBytes("class records without member types"),
        FormBytes("objects inline in member values"),
    };
    for (const std::vector<std::uint8_t>& full : streams) {
        // The whole stream must be readable first; otherwise the failures below would say nothing
        // about the cuts.
        ASSERT_TRUE(Read(full));
        // From nothing at all up to one byte short. Even the longest prefix lacks the end record,
        // so each one must fail, and with a message about the stream's end and not a misleading
        // later error.
        for (std::size_t length = 0; length < full.size(); ++length) {
            const std::vector<std::uint8_t> prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
            Result<Root> root = Read(prefix);
            ASSERT_FALSE(root) << "prefix of " << length << " bytes";
            EXPECT_NE(root.Message().find("stream ends"), std::string::npos) << root.Message();
        }
    }
}

// The root's first list and its array written inline: two levels of nesting.
TEST(NrbfReader, BoundsNestingDepth) {
    const std::vector<std::uint8_t> nested = FormBytes("objects inline in member values");
    ReadOptions options = test::SaveRecordOptions();
    // Exactly as deep as the stream goes, so the limit itself is still allowed; one less must
    // refuse the same bytes.
    options.limits.maxDepth = 2;
    EXPECT_TRUE(Read(nested, options));

    options.limits.maxDepth = 1;
    Result<Root> root = Read(nested, options);
    ASSERT_FALSE(root);
    EXPECT_NE(root.Message().find("objects nest deeper than 1 levels"), std::string::npos) << root.Message();
}

TEST(NrbfReader, RefusesDeepNestingWithoutExhaustingTheStack) {
    StreamBuilder b;
    b.Header(1);
    // Each record declares a single member, _items, and the next record stands as its value, so
    // every turn opens one more level. No object is ever finished. A reader that followed all
    // 100000 levels by recursion could run out of stack, so the default limit of 32 has to end it
    // early.
    for (int id = 1; id <= 100000; ++id) {
        b.Record(RecordType::SystemClassWithMembers).I32(id).String(kStringListClass).I32(1).String("_items");
    }
    Result<Root> root = Read(b.Bytes());
    ASSERT_FALSE(root);
    EXPECT_NE(root.Message().find("objects nest deeper than 32 levels"), std::string::npos) << root.Message();
}

// A few bytes can make many lists share one array, or many elements share
// one long string; the result would hold a copy at every use.
TEST(NrbfReader, BoundsWhatSharedArraysAndStringsExpandTo) {
    StreamBuilder lists = StreamBuilder().Header(1).Library(2).SaveRecordClass(1, 2);
    lists.Reference(3).Reference(4).Null().I32(0).I64(0);
    // The one array of 600000 elements is within the limit of 1000000, but each list takes all of
    // it, which makes 1200000 elements in the result.
    lists.ListClass(3).Reference(6).I32(600000).I32(0).ClassWithId(4, 3).Reference(6).I32(600000).I32(0);
    lists.StringArray(6, 600000).NullsMultiple(600000).End();

    StreamBuilder strings = StreamBuilder().Header(1).ListClass(1).Reference(2).I32(17).I32(0);
    // The string is 1048576 bytes and is stored once. With the 16 references it counts 17 times,
    // 17825792 bytes in all, just over the limit of 16777216; sixteen uses would have fitted
    // exactly.
    strings.StringArray(2, 17).ObjectString(3, std::string(1 << 20, 'x'));
    for (int i = 0; i < 16; ++i) strings.Reference(3);
    strings.End();

    Result<Root> root = Read(lists.Bytes());
    ASSERT_FALSE(root);
    EXPECT_NE(root.Message().find("the lists take more than 1000000 elements in all"), std::string::npos)
        << root.Message();
    root = Read(strings.Bytes());
    ASSERT_FALSE(root);
    EXPECT_NE(root.Message().find("the strings take more than 16777216 bytes in all"), std::string::npos)
        << root.Message();
}

TEST(NrbfReader, BoundsTheNumberOfObjects) {
    const std::vector<std::uint8_t> bytes = NrbfWriter().Write(SaveRecord(StringList{{"a", "b"}}, StringList{{"c"}}));
    ReadOptions options = test::SaveRecordOptions();
    // Lower than the number of objects in the stream, so reading has to be refused part of the way
    // through.
    options.limits.maxObjects = 5;
    Result<Root> root = Read(bytes, options);
    ASSERT_FALSE(root);
    EXPECT_NE(root.Message().find("the stream holds more than 5 objects and libraries"), std::string::npos)
        << root.Message();

    // The count comes to 9, one below the limit. Libraries and strings count like the other
    // objects, which matters when choosing a limit for real data.
    options.limits.maxObjects = 10;  // root, library, 2 lists, 2 arrays, 3 strings
    EXPECT_TRUE(Read(bytes, options));
}

}  // namespace
}  // namespace engine::nrbf
