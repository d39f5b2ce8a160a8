#pragma once
// First pass of NrbfReader: turns the record sequence into a table of
// objects whose references are still ids. NrbfReader resolves them in a
// second pass, which is what lets references point forward. The table views
// the input's strings, so it is valid only while the input is.
//
// A save holds hundreds of small objects, so nothing here is allocated per
// object: member values, array elements, member names and types live in
// flat tables of the stream, and objects and classes refer to ranges of them.
#include <cstddef>
#include <cstdint>
#include <limits>
#include "engine/base/Portable.h"
#include <optional>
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
    // Reference holds an object id; Object the position in ParsedStream::objects
    // of an object the parser saw defined in place (or that the second pass
    // resolved a Reference to).
    enum class Kind : std::uint8_t { Null, Int32, Int64, Reference, Object };
    Kind kind = Kind::Null;
    std::int64_t number = 0;  // the integer, the referenced object id, or the position
};

struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    std::uint8_t primitive = 0;  // for Primitive members
};

struct MemberInfo {
    std::string_view name;
    MemberType type;  // meaningful when the class is typed
};

struct ClassInfo {
    std::string_view name;
    bool system = true;
    bool typed = false;             // member types given (the ...AndTypes records)
    std::int32_t libraryId = 0;     // when not a system class
    std::uint32_t firstMember = 0;  // in ParsedStream::members
    std::uint32_t memberCount = 0;
};

// An array element that names a string by reference; the second pass puts
// the string's text into the element. Kept in stream order, so the
// references of one array lie together.
struct ElementReference {
    std::uint32_t array = 0;    // its position in ParsedStream::objects
    std::uint32_t element = 0;  // in ParsedStream::elements
    std::int32_t id = 0;
};

struct ParsedObject {
    enum class Kind : std::uint8_t { String, Class, Array };
    Kind kind = Kind::String;
    std::int32_t id = 0;
    std::size_t offset = 0;  // of the record that defines it
    std::string_view text;   // String, a view into the input
    std::uint32_t classIndex = 0;  // Class, in ParsedStream::classes
    // Class: its member values in ParsedStream::values. Array: its elements
    // in ParsedStream::elements.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Its tables take their memory from the reader's caller (NrbfReader::ReadView).
struct ParsedStream {
    explicit ParsedStream(pmr::memory_resource* memory)
        : objects(memory), holders(memory), values(memory), elements(memory), elementReferences(memory),
          classes(memory), members(memory), libraries(memory), positionById(memory), byId(memory) {}

    std::int32_t rootId = 0;
    pmr::vector<ParsedObject> objects;  // in stream order
    // The positions of the classes and arrays among them, the few objects
    // that hold references, in stream order.
    pmr::vector<std::uint32_t> holders;
    pmr::vector<RawValue> values;       // class member values
    // String array elements: the text, or nullopt for null (and, until the
    // second pass, for a reference).
    pmr::vector<std::optional<std::string_view>> elements;
    pmr::vector<ElementReference> elementReferences;
    pmr::vector<ClassInfo> classes;  // the class metadata records
    pmr::vector<MemberInfo> members;
    pmr::unordered_map<std::int32_t, std::string_view> libraries;  // id -> library name

    const ClassInfo& ClassOf(const ParsedObject& object) const { return classes[object.classIndex]; }
    const MemberInfo& Member(const ClassInfo& info, std::size_t member) const {
        return members[info.firstMember + member];
    }

    // The position in objects of the object with this id, or kNoObject.
    std::uint32_t Find(std::int64_t id) const;

    // Ids that lie close together (as every writer numbers them) are
    // indexed by a table from the smallest id; others by (id, position)
    // pairs, sorted.
    static constexpr std::uint32_t kNoObject = static_cast<std::uint32_t>(-1);
    std::int64_t firstId = 0;
    pmr::vector<std::uint32_t> positionById;  // of id firstId + i, or kNoObject
    pmr::vector<std::pair<std::int32_t, std::uint32_t>> byId;
};

// Names a stream-supplied text in an error message: quoted, shortened, with
// bytes outside printable ASCII escaped.
std::string Quote(std::string_view text);

class RecordParser {
public:
    RecordParser(std::span<const std::uint8_t> bytes, const ReadOptions& options, pmr::memory_resource& memory);

    Result<ParsedStream> Parse();

private:
    bool ReadHeader();
    bool ReadRecords();
    bool ReadLibrary(std::size_t at);
    bool ReadObject(std::uint8_t type, std::size_t at, int depth, std::int32_t& id, std::uint32_t& position);
    bool ReadClass(RecordType type, std::size_t at, int depth, std::int32_t& id, std::uint32_t& position);
    bool ReadMemberTypes(const ClassInfo& info);
    bool ReadMemberValue(const ClassInfo& info, std::size_t member, int depth, RawValue& out);
    bool ReadPrimitive(std::uint8_t primitive, const ClassInfo& info, std::size_t member, std::size_t at,
                       RawValue& out);
    bool ReadObjectString(std::size_t at, std::int32_t& id, std::uint32_t& position);
    bool ReadArraySingleString(std::size_t at, std::int32_t& id, std::uint32_t& position);
    bool ReadBinaryArray(std::size_t at, std::int32_t& id, std::uint32_t& position);
    bool ReadStringElements(std::size_t at, std::int32_t length, std::uint32_t position);
    void ReadStringRun(std::size_t elementsEnd);
    // The new object's position, or ParsedStream::kNoObject after an error.
    std::uint32_t AddObject(std::int32_t id, std::size_t at, ParsedObject::Kind kind);
    std::uint32_t AddString(std::int32_t id, std::size_t at, std::string_view text);
    std::uint32_t RefuseObject(std::int32_t id, std::size_t at);
    bool IndexById();
    bool CheckAllowed(std::string_view className, std::size_t at);
    std::string MemberLabel(const ClassInfo& info, std::size_t member) const;

    ByteReader in;
    const ReadOptions& options;
    ParsedStream stream;
    // Class metadata by the id of the record that carried it, for ClassWithId.
    pmr::unordered_map<std::int32_t, std::uint32_t> metadata;
    // The member values of the classes being read, innermost last: a member
    // may hold a class of its own, and each class's values go to
    // stream.values in one piece once it is read.
    pmr::vector<RawValue> pendingValues;
    std::size_t arrayElements = 0;
    std::size_t recordsLeft;  // objects and libraries the limit still allows
    // The range of the object ids, for the index.
    std::int32_t lowestId = std::numeric_limits<std::int32_t>::max();
    std::int32_t highestId = std::numeric_limits<std::int32_t>::min();
};

}  // namespace engine::nrbf
