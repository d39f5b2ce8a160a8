#pragma once
// First pass of NrbfReader: turns the record sequence into a table of
// objects whose references are still ids. NrbfReader resolves them in a
// second pass, which is what lets references point forward. The table views
// the input's strings, so it is valid only while the input is.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Result.h"
#include "engine/nrbf/ByteReader.h"
#include "engine/nrbf/Format.h"
#include "engine/nrbf/NrbfReader.h"

namespace engine::nrbf {

struct RawValue {
    enum class Kind : std::uint8_t { Null, Int32, Int64, Reference };
    Kind kind = Kind::Null;
    std::int64_t number = 0;  // the integer, or the referenced object id
};

struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    std::uint8_t primitive = 0;  // for Primitive members
};

struct ClassInfo {
    std::string name;
    bool system = true;
    std::int32_t libraryId = 0;  // when not a system class
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // one per member, or empty for records without types
};

struct ParsedObject {
    enum class Kind : std::uint8_t { String, Class, Array };
    Kind kind = Kind::String;
    std::int32_t id = 0;
    std::size_t offset = 0;  // of the record that defines it
    std::string_view text;                       // String, a view into the input
    const ClassInfo* classInfo = nullptr;        // Class, owned by the stream
    std::vector<RawValue> values;                // Class members, or Array elements
};

struct ParsedStream {
    std::int32_t rootId = 0;
    std::vector<ParsedObject> objects;                        // in stream order
    std::vector<std::unique_ptr<const ClassInfo>> classes;    // the class metadata records
    std::unordered_map<std::int32_t, std::string> libraries;  // id -> library name

    // The object with this id, or nullptr.
    const ParsedObject* Find(std::int64_t id) const;

    // (id, position in objects), in stream order while parsing. Once parsing
    // is done, ids that lie close together (as every writer numbers them)
    // are indexed by a table from the smallest id; others stay here, sorted.
    std::vector<std::pair<std::int32_t, std::uint32_t>> byId;
    static constexpr std::uint32_t kNoObject = static_cast<std::uint32_t>(-1);
    std::int64_t firstId = 0;
    std::vector<std::uint32_t> positionById;  // of id firstId + i, or kNoObject
};

// Names a stream-supplied text in an error message: quoted, shortened, with
// bytes outside printable ASCII escaped.
std::string Quote(std::string_view text);

class RecordParser {
public:
    RecordParser(std::span<const std::uint8_t> bytes, const ReadOptions& options);

    Result<ParsedStream> Parse();

private:
    bool ReadHeader();
    bool ReadRecords();
    bool ReadLibrary(std::size_t at);
    bool ReadObject(std::uint8_t type, std::size_t at, int depth, std::int32_t& id);
    bool ReadClass(RecordType type, std::size_t at, int depth, std::int32_t& id);
    bool ReadMemberTypes(ClassInfo& info);
    bool ReadMemberValue(const ClassInfo& info, std::size_t member, int depth, RawValue& out);
    bool ReadPrimitive(std::uint8_t primitive, const ClassInfo& info, std::size_t member, std::size_t at,
                       RawValue& out);
    bool ReadObjectString(std::size_t at, std::int32_t& id);
    bool ReadArraySingleString(std::size_t at, std::int32_t& id);
    bool ReadBinaryArray(std::size_t at, std::int32_t& id);
    bool ReadStringElements(std::size_t at, std::int32_t length, std::size_t index);
    bool AddObject(std::int32_t id, std::size_t at, ParsedObject::Kind kind, std::size_t& index);
    bool IndexById();
    bool CheckAllowed(std::string_view className, std::size_t at);

    ByteReader in;
    const ReadOptions& options;
    ParsedStream stream;
    // Class metadata by the id of the record that carried it, for ClassWithId.
    std::unordered_map<std::int32_t, const ClassInfo*> metadata;
    std::size_t arrayElements = 0;
};

}  // namespace engine::nrbf
