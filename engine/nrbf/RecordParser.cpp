/*
 * Decodes a .NET binary-serialization stream in one forward pass into flat tables, then indexes
 * the objects by id. Control goes from Parse through the record loop to ReadObject, and a class
 * comes back to ReadObject through its member values, while a string array reads its elements in a
 * loop without nesting. The byte reader is shared by the whole pass: a step that fails records its
 * error there and returns false, and the callers just hand that back up to Parse. Objects are
 * appended by AddObject or, for runs of short strings, by ReadStringRun, and both must keep the
 * remaining-record count and the id range in step, because the limit and the index depend on them.
 */
#include "engine/nrbf/RecordParser.h"

#include <algorithm>
#include <utility>

namespace engine::nrbf {
namespace {

// std::to_string promotes the byte to int, so the message shows a number rather than a character.
std::string Describe(std::uint8_t type) {
    return "record type " + std::to_string(type) + " (" + std::string(RecordTypeName(type)) + ")";
}

// Code 4 lies inside the range but names no accepted type. Passing here only means that the code
// may be declared: a member declared Boolean gets through and is refused by ReadPrimitive when its
// value is read.
bool IsValidPrimitive(std::uint8_t code) {
    return code >= static_cast<std::uint8_t>(PrimitiveType::Boolean) &&
           code <= static_cast<std::uint8_t>(PrimitiveType::UInt64) && code != 4;
}

}  // namespace

std::string Quote(std::string_view text) {
    // Counts input bytes, not output characters. Eighty bytes that all need escaping become 320
    // characters, plus the quotes and perhaps the dots.
    constexpr std::size_t kMaxShown = 80;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        // Plain char may be signed; without the cast a byte of 0x80 or more would turn negative
        // and index kHex out of range.
        const auto byte = static_cast<unsigned char>(text[i]);
        // The backslash is escaped although it is printable, so that a text holding the four
        // characters \x0a cannot be mistaken for an escaped newline byte.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            quoted += static_cast<char>(byte);
        } else {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        }
    }
    if (text.size() > kMaxShown) quoted += "...";
    quoted += "'";
    return quoted;
}

// Keeps only a reference to options, so the caller's object must outlive the parser. The tables of
// the returned stream go on using the memory resource, which therefore has to outlive them as
// well.
RecordParser::RecordParser(std::span<const std::uint8_t> bytes, const ReadOptions& options,
                           pmr::memory_resource& memory)
    : in(bytes), options(options), stream(&memory), metadata(&memory), pendingValues(&memory),
      recordsLeft(options.limits.maxObjects) {
    // Object records take 6 bytes and more, and so do array elements but
    // null runs; a sixteenth of the input saves most regrowing while the
    // input cannot ask for more than its own size.
    stream.objects.reserve(std::min(bytes.size() / 16, options.limits.maxObjects));
    stream.elements.reserve(std::min(bytes.size() / 16, options.limits.maxArrayElements));
    // A save's two classes, their eight members and eleven values.
    stream.classes.reserve(4);
    stream.members.reserve(16);
    stream.values.reserve(16);
    pendingValues.reserve(16);
}

// Gives useful answers only after IndexById has filled one of the two indexes; an empty
// positionById means that the sorted pairs are in use. With no objects both are empty and the
// result is kNoObject.
std::uint32_t ParsedStream::Find(std::int64_t id) const {
    if (!positionById.empty()) {
        // With firstId 3 and a table of 4 entries, id 5 is slot 2, while id 9 would be slot 6 and
        // is unknown. A slot inside the table can still hold kNoObject, for an id that the stream
        // skipped.
        const std::int64_t slot = id - firstId;
        if (slot < 0 || slot >= static_cast<std::int64_t>(positionById.size())) return kNoObject;
        return positionById[static_cast<std::size_t>(slot)];
    }
    // lower_bound stops at the first id that is not smaller than the wanted one, which may be a
    // larger id or the end, hence both tests below.
    const auto found = std::lower_bound(byId.begin(), byId.end(), id,
                                        [](const auto& entry, std::int64_t wanted) { return entry.first < wanted; });
    return found != byId.end() && found->first == id ? found->second : kNoObject;
}

// Needs the member's name to be in the table already. ReadClass reads all names before the types
// and values, so errors about those can use it.
std::string RecordParser::MemberLabel(const ClassInfo& info, std::size_t member) const {
    return "member " + Quote(stream.Member(info, member).name) + " of class " + Quote(info.name);
}

// The order matters: the records follow the header in the bytes, and the index needs the complete
// object list and id range. The stream is moved out at the end, so a parser is good for one call.
Result<ParsedStream> RecordParser::Parse() {
    if (!ReadHeader() || !ReadRecords() || !IndexById()) return MakeError(in.Error());
    return std::move(stream);
}

// Registers an object and charges it to the limit. Repeated ids are not noticed here; IndexById
// finds them once all objects are known.
std::uint32_t RecordParser::AddObject(std::int32_t id, std::size_t at, ParsedObject::Kind kind) {
    if (id == 0 || recordsLeft == 0) return RefuseObject(id, at);
    --recordsLeft;
    lowestId = std::min(lowestId, id);
    highestId = std::max(highestId, id);
    const auto position = static_cast<std::uint32_t>(stream.objects.size());
    // This reference is good only until the next append to objects, which may move the table.
    // Callers therefore keep the position and look the object up again.
    ParsedObject& object = stream.objects.emplace_back();
    object.kind = kind;
    object.id = id;
    object.offset = at;
    if (kind != ParsedObject::Kind::String) stream.holders.push_back(position);
    return position;
}

// Stores a view of the text, not a copy. The caller must have read the text already, so a refusal
// is reported after the whole record was consumed, but at the offset where it starts.
std::uint32_t RecordParser::AddString(std::int32_t id, std::size_t at, std::string_view text) {
    const std::uint32_t position = AddObject(id, at, ParsedObject::Kind::String);
    if (position != ParsedStream::kNoObject) stream.objects[position].text = text;
    return position;
}

// Called when one of the two conditions in AddObject holds. The id is tested first, so a zero id
// is what gets reported even if the limit is used up too.
std::uint32_t RecordParser::RefuseObject(std::int32_t id, std::size_t at) {
    if (id == 0) {
        in.Fail(at, "object id 0 is not valid");
    } else {
        in.Fail(at, "the stream holds more than " + std::to_string(options.limits.maxObjects) +
                        " objects and libraries");
    }
    return ParsedStream::kNoObject;
}

// The header is 17 bytes: the record type and four 32-bit integers. The root id is stored as read,
// since the object it names can only be looked up after the pass.
bool RecordParser::ReadHeader() {
    std::uint8_t type = 0;
    if (!in.ReadU8(type, "the stream header")) return false;
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        return in.Fail(0, "the stream starts with " + Describe(type) + " instead of a SerializedStreamHeader");
    }
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!in.ReadI32(stream.rootId, "the root id") || !in.ReadI32(headerId, "the header id") ||
        !in.ReadI32(major, "the major version") || !in.ReadI32(minor, "the minor version")) {
        return false;
    }
    if (major != 1 || minor != 0) {
        return in.Fail(0, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                              " is not supported (only 1.0)");
    }
    return true;
}

bool RecordParser::ReadRecords() {
    for (;;) {
        const std::size_t at = in.Offset();
        // Tested before the read so that a stream cut off between two records gets an error naming
        // the absent MessageEnd.
        if (in.Remaining() == 0) return in.Fail(at, "stream ends before the MessageEnd record");
        std::uint8_t type = 0;
        if (!in.ReadU8(type, "a record type")) return false;
        // Ends the pass successfully; bytes after this record are not read.
        if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) return true;
        if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            if (!ReadLibrary(at)) return false;
            continue;
        }
        // ReadObject has to report these for nested objects. At the top level nothing holds the
        // object, so they are dropped, and the object is reached later through its id.
        std::int32_t id = 0;
        std::uint32_t position = 0;
        if (!ReadObject(type, at, 0, id, position)) return false;
    }
}

// Libraries may come between records, before a member's value or among array elements, and all
// three places call this. Library ids are compared only with each other, so an object may carry
// the same number.
bool RecordParser::ReadLibrary(std::size_t at) {
    std::int32_t id = 0;
    std::string_view name;
    if (!in.ReadI32(id, "a library id") || !in.ReadString(name, "a library name")) return false;
    // Libraries draw on the same allowance as objects. With a limit of 10, two libraries leave
    // room for eight objects.
    if (recordsLeft == 0) {
        return in.Fail(at, "the stream holds more than " + std::to_string(options.limits.maxObjects) +
                               " objects and libraries");
    }
    // try_emplace leaves an existing entry untouched and reports false, so a repeated id is an
    // error even when the name is the same.
    if (!stream.libraries.try_emplace(id, name).second) {
        return in.Fail(at, "library id " + std::to_string(id) + " is defined twice");
    }
    --recordsLeft;
    return true;
}

// Expects the record type byte to be consumed already, with at being the offset of that byte. On
// success id and position describe the new object.
bool RecordParser::ReadObject(std::uint8_t type, std::size_t at, int depth, std::int32_t& id,
                              std::uint32_t& position) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return ReadClass(static_cast<RecordType>(type), at, depth, id, position);
        case RecordType::BinaryObjectString:
            return ReadObjectString(at, id, position);
        case RecordType::ArraySingleString:
            return ReadArraySingleString(at, id, position);
        case RecordType::BinaryArray:
            return ReadBinaryArray(at, id, position);
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
            // These are known kinds of record that this parser does not decode, and the message
            // keeps them apart from records that are merely out of place.
            return in.Fail(at, Describe(type) + " is not supported");
        case RecordType::SerializedStreamHeader:
        case RecordType::MemberPrimitiveTyped:
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::MessageEnd:
        case RecordType::BinaryLibrary:
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
            return in.Fail(at, Describe(type) + " cannot stand here");
    }
    // Reached for a byte that matches no enumerator, as the switch has no default.
    return in.Fail(at, "unknown record type " + std::to_string(type));
}

// Settles the class metadata first, then registers the object, then reads one value for each
// member. Nested objects are read in that last step, so they get later positions than the object
// that holds them.
bool RecordParser::ReadClass(RecordType type, std::size_t at, int depth, std::int32_t& id,
                             std::uint32_t& position) {
    std::uint32_t classIndex = 0;
    if (type == RecordType::ClassWithId) {
        std::int32_t metadataId = 0;
        if (!in.ReadI32(id, "an object id") || !in.ReadI32(metadataId, "a metadata id")) return false;
        // The key is the id of the object whose record spelled the class out. If object 5 did so
        // and became class 0, a ClassWithId record naming 5 gets class 0 without any new metadata
        // or name check.
        const auto found = metadata.find(metadataId);
        if (found == metadata.end()) {
            return in.Fail(at, "object " + std::to_string(id) + " reuses the metadata of object " +
                                   std::to_string(metadataId) + ", which no earlier class record defines");
        }
        classIndex = found->second;
    } else {
        ClassInfo own;
        std::int32_t memberCount = 0;
        if (!in.ReadI32(id, "an object id") || !in.ReadString(own.name, "a class name")) return false;
        // Checked before the members are read, so a class that is not on the list stops the parse
        // at its name.
        if (!CheckAllowed(own.name, at)) return false;
        if (!in.ReadI32(memberCount, "a member count")) return false;
        if (memberCount < 0) {
            return in.Fail(at, "member count " + std::to_string(memberCount) + " of class " + Quote(own.name) +
                                   " is negative");
        }
        // Every member name takes at least one byte.
        if (static_cast<std::size_t>(memberCount) > in.Remaining()) {
            return in.Fail(at, "stream ends inside the " + std::to_string(memberCount) + " member names of class " +
                                   Quote(own.name) + " (" + std::to_string(in.Remaining()) + " bytes left)");
        }
        // The names and types hold no nested records, so nothing else can add members before the
        // range is complete. With 5 members in the table, a class of 3 gets indexes 5 to 7.
        own.firstMember = static_cast<std::uint32_t>(stream.members.size());
        own.memberCount = static_cast<std::uint32_t>(memberCount);
        stream.members.resize(stream.members.size() + own.memberCount);
        for (std::size_t member = 0; member < own.memberCount; ++member) {
            if (!in.ReadString(stream.members[own.firstMember + member].name, "a member name")) return false;
        }
        own.typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
        // The types stand before the library id in the record, so they must be consumed first even
        // though the library check does not need them.
        if (own.typed && !ReadMemberTypes(own)) return false;
        own.system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
        if (!own.system) {
            if (!in.ReadI32(own.libraryId, "a library id")) return false;
            if (!stream.libraries.contains(own.libraryId)) {
                return in.Fail(at, "class " + Quote(own.name) + " names library " + std::to_string(own.libraryId) +
                                       ", which no earlier BinaryLibrary record defines");
            }
        }
        classIndex = static_cast<std::uint32_t>(stream.classes.size());
        stream.classes.push_back(own);
    }

    // Registered before its members are read, so that the limit counts it ahead of its children
    // and its position is fixed.
    position = AddObject(id, at, ParsedObject::Kind::Class);
    if (position == ParsedStream::kNoObject) return false;
    stream.objects[position].classIndex = classIndex;
    // Only a record that carries its own metadata can be named by later ones; an object made by
    // ClassWithId is not entered. This comes before the members, so a nested object may already
    // reuse its holder's class.
    if (type != RecordType::ClassWithId) metadata.emplace(id, classIndex);

    // A copy: reading a member may add classes. The values are gathered on
    // the pending stack (nested classes stack theirs above them), so reused
    // metadata that announces more members than the bytes left could hold
    // allocates no more than the bytes read.
    const ClassInfo info = stream.classes[classIndex];
    // If the outer class has two values pending, a nested class starts at base 2, moves its own
    // values out and shrinks the stack back to 2, after which the outer class adds its next value.
    const std::size_t base = pendingValues.size();
    for (std::size_t member = 0; member < info.memberCount; ++member) {
        RawValue value;
        if (!ReadMemberValue(info, member, depth, value)) return false;
        pendingValues.push_back(value);
    }
    // Looked up only now, because nested objects may have moved the table. Their values are
    // already in stream.values, so first must also be taken here and not before the loop.
    ParsedObject& object = stream.objects[position];
    object.first = static_cast<std::uint32_t>(stream.values.size());
    object.count = info.memberCount;
    stream.values.insert(stream.values.end(), pendingValues.begin() + static_cast<std::ptrdiff_t>(base),
                         pendingValues.end());
    pendingValues.resize(base);
    return true;
}

// The record lists the type codes of all members first and then, in the same order, the extra data
// that some codes need. That takes two loops over the members.
bool RecordParser::ReadMemberTypes(const ClassInfo& info) {
    // The span points into stream.members and holds only because nothing in this method grows that
    // table.
    const std::span<MemberInfo> members(stream.members.data() + info.firstMember, info.memberCount);
    for (std::size_t member = 0; member < members.size(); ++member) {
        const std::size_t at = in.Offset();
        std::uint8_t code = 0;
        if (!in.ReadU8(code, "a member type")) return false;
        // Must precede the cast below: the second loop's switch has no default and relies on a
        // known code.
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return in.Fail(at, MemberLabel(info, member) + " has unknown type code " + std::to_string(code));
        }
        members[member].type.binaryType = static_cast<BinaryType>(code);
    }
    for (std::size_t member = 0; member < members.size(); ++member) {
        MemberType& type = members[member].type;
        const std::size_t at = in.Offset();
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                // Checked for arrays as well, although only a Primitive member uses the stored
                // code later.
                if (!in.ReadU8(type.primitive, "a primitive type")) return false;
                if (!IsValidPrimitive(type.primitive)) {
                    return in.Fail(at, MemberLabel(info, member) + " has invalid primitive type " +
                                           std::to_string(type.primitive));
                }
                break;
            case BinaryType::SystemClass: {
                std::string_view className;
                if (!in.ReadString(className, "a member's class name")) return false;
                // The name is checked and then dropped. A member declared with a class that is not
                // on the list refuses the stream even if its value is null.
                if (!CheckAllowed(className, at)) return false;
                break;
            }
            case BinaryType::Class: {
                std::string_view className;
                std::int32_t libraryId = 0;
                if (!in.ReadString(className, "a member's class name")) return false;
                if (!CheckAllowed(className, at)) return false;
                // Read to move past it; the id is not kept.
                if (!in.ReadI32(libraryId, "a member's library id")) return false;
                break;
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                break;
        }
    }
    return true;
}

// Produces exactly one value per call, which ReadClass relies on when it sets the object's count.
bool RecordParser::ReadMemberValue(const ClassInfo& info, std::size_t member, int depth, RawValue& out) {
    // A copy: reading a nested class may grow the member table.
    const MemberType declared = info.typed ? stream.Member(info, member).type : MemberType{};
    // A member declared primitive is stored as bare value bytes with no record type in front, so
    // it must be handled before the loop takes a byte as a type.
    if (info.typed && declared.binaryType == BinaryType::Primitive) {
        return ReadPrimitive(declared.primitive, info, member, in.Offset(), out);
    }
    // Goes round again only after a library record, which may precede the value but is not one.
    for (;;) {
        const std::size_t at = in.Offset();
        std::uint8_t type = 0;
        if (!in.ReadU8(type, "a member value")) return false;
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary(at)) return false;
                continue;
            case RecordType::ObjectNull:
                out = RawValue{};
                return true;
            case RecordType::MemberReference: {
                std::int32_t id = 0;
                if (!in.ReadI32(id, "a referenced object id")) return false;
                out = RawValue{RawValue::Kind::Reference, id};
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                // A value that brings its own type is accepted where the declaration leaves the
                // type open: in an untyped class or for a member declared Object.
                if (info.typed && declared.binaryType != BinaryType::Object) {
                    return in.Fail(at, MemberLabel(info, member) + " has a declared type, so " + Describe(type) +
                                           " cannot hold its value");
                }
                std::uint8_t primitive = 0;
                if (!in.ReadU8(primitive, "a primitive type")) return false;
                return ReadPrimitive(primitive, info, member, at, out);
            }
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                return in.Fail(at, Describe(type) + " can only be an array element, not the value of " +
                                       MemberLabel(info, member));
            default: {
                // Bounds the recursion through ReadObject and ReadClass. Top-level objects have
                // depth 0, so a limit of 1 lets them hold objects whose own members hold none. A
                // string defined in place counts as a level too.
                if (depth + 1 > options.limits.maxDepth) {
                    return in.Fail(at, "objects nest deeper than " + std::to_string(options.limits.maxDepth) +
                                           " levels");
                }
                std::int32_t id = 0;
                std::uint32_t position = 0;
                if (!ReadObject(type, at, depth + 1, id, position)) return false;
                // The object was just read, so its position is stored instead of its id and no
                // lookup is needed later.
                out = RawValue{RawValue::Kind::Object, position};
                return true;
            }
        }
    }
}

// Reads the value for both declared members and those that bring their type. Either width fits the
// 64-bit number, and the kind records which one the stream had. The offset serves only the error
// message.
bool RecordParser::ReadPrimitive(std::uint8_t primitive, const ClassInfo& info, std::size_t member, std::size_t at,
                                 RawValue& out) {
    if (primitive == static_cast<std::uint8_t>(PrimitiveType::Int32)) {
        std::int32_t value = 0;
        if (!in.ReadI32(value, "an Int32 value")) return false;
        out = RawValue{RawValue::Kind::Int32, value};
        return true;
    }
    if (primitive == static_cast<std::uint8_t>(PrimitiveType::Int64)) {
        std::int64_t value = 0;
        if (!in.ReadI64(value, "an Int64 value")) return false;
        out = RawValue{RawValue::Kind::Int64, value};
        return true;
    }
    return in.Fail(at, MemberLabel(info, member) + " is of primitive type " + std::to_string(primitive) + " (" +
                           std::string(PrimitiveTypeName(primitive)) + "); only Int32 and Int64 are supported");
}

bool RecordParser::ReadObjectString(std::size_t at, std::int32_t& id, std::uint32_t& position) {
    std::string_view text;
    if (!in.ReadI32(id, "an object id") || !in.ReadString(text, "a string value")) return false;
    position = AddString(id, at, text);
    return position != ParsedStream::kNoObject;
}

bool RecordParser::ReadArraySingleString(std::size_t at, std::int32_t& id, std::uint32_t& position) {
    std::int32_t length = 0;
    if (!in.ReadI32(id, "an object id") || !in.ReadI32(length, "an array length")) return false;
    // Added before its elements, so the array precedes the strings defined inside it. The length
    // is checked in ReadStringElements.
    position = AddObject(id, at, ParsedObject::Kind::Array);
    if (position == ParsedStream::kNoObject) return false;
    return ReadStringElements(at, length, position);
}

bool RecordParser::ReadBinaryArray(std::size_t at, std::int32_t& id, std::uint32_t& position) {
    std::uint8_t arrayType = 0;
    std::int32_t rank = 0;
    std::int32_t length = 0;
    std::uint8_t elementType = 0;
    if (!in.ReadI32(id, "an object id") || !in.ReadU8(arrayType, "an array type") ||
        !in.ReadI32(rank, "an array rank")) {
        return false;
    }
    // Must be settled before reading on, since other ranks and array types lay out their lengths
    // and bounds differently. Here exactly one length follows.
    if (arrayType != static_cast<std::uint8_t>(BinaryArrayType::Single) || rank != 1) {
        return in.Fail(at, "array " + std::to_string(id) + " has array type " + std::to_string(arrayType) +
                               " and rank " + std::to_string(rank) +
                               "; only single-dimension arrays without lower bounds are supported");
    }
    if (!in.ReadI32(length, "an array length") || !in.ReadU8(elementType, "an array element type")) return false;
    // A String element type has no extra data behind it, so the elements start at the next byte,
    // as they do in ArraySingleString.
    if (elementType != static_cast<std::uint8_t>(BinaryType::String)) {
        return in.Fail(at, "array " + std::to_string(id) + " has element type " + std::to_string(elementType) +
                               "; only string arrays are supported");
    }
    position = AddObject(id, at, ParsedObject::Kind::Array);
    if (position == ParsedStream::kNoObject) return false;
    return ReadStringElements(at, length, position);
}

// Writers put a list's strings into its array one after the other, each
// defined in place with a one-byte length: the bulk of a save. Such a run
// is read here in one pass over the bytes, with the checks of
// ReadObjectString and AddObject; it stops before anything else (a longer
// string, a record cut short, an id that AddObject refuses), which the
// general loop then reads or reports.
void RecordParser::ReadStringRun(std::size_t elementsEnd) {
    constexpr std::size_t kHead = 6;  // record type, object id, length
    const std::span<const std::uint8_t> rest = in.Rest();
    const std::uint8_t* const start = rest.data();
    const std::uint8_t* const stop = start + rest.size();
    // Fixed before the loop, because the reader itself does not move until Skip at the end.
    const std::size_t startOffset = in.Offset();
    const std::uint8_t* next = start;
    // Locals, so that the loop keeps them in registers across the appends.
    std::size_t wanted = elementsEnd - stream.elements.size();
    std::size_t recordsAllowed = recordsLeft;
    std::int32_t lowest = lowestId;
    std::int32_t highest = highestId;
    // The size test must come first, as the others read bytes of the head. A length byte of 0x80
    // or more announces further length bytes and is left to the general loop. With 10 bytes left a
    // text of 4 just fits; one of 5 ends the run.
    while (wanted > 0 && static_cast<std::size_t>(stop - next) >= kHead &&
           next[0] == static_cast<std::uint8_t>(RecordType::BinaryObjectString) && next[5] < 0x80 &&
           next[5] <= static_cast<std::size_t>(stop - next) - kHead) {
        const std::int32_t id = ByteReader::LoadI32(next + 1);
        // Leaves before anything is changed or next moves, so the general loop meets the same
        // record and AddObject reports the error.
        if (id == 0 || recordsAllowed == 0) break;
        --recordsAllowed;
        --wanted;
        lowest = std::min(lowest, id);
        highest = std::max(highest, id);
        const std::string_view text(reinterpret_cast<const char*>(next + kHead), next[5]);
        ParsedObject& object = stream.objects.emplace_back();
        object.kind = ParsedObject::Kind::String;
        object.id = id;
        object.offset = startOffset + static_cast<std::size_t>(next - start);
        object.text = text;
        stream.elements.emplace_back(text);
        next += kHead + text.size();
    }
    // The shared state has to catch up before returning: the general loop goes on with these
    // counts and reads from where Skip leaves off.
    recordsLeft = recordsAllowed;
    lowestId = lowest;
    highestId = highest;
    in.Skip(static_cast<std::size_t>(next - start));
}

// An array's elements go straight to the stream's element table: nothing
// read in between (strings, libraries) adds elements of its own.
bool RecordParser::ReadStringElements(std::size_t arrayAt, std::int32_t length, std::uint32_t position) {
    if (length < 0) return in.Fail(arrayAt, "array length " + std::to_string(length) + " is negative");
    const auto count = static_cast<std::size_t>(length);
    // Subtracting cannot wrap, since arrayElements grows only after passing this test and so stays
    // within the limit. With a limit of 100 and 70 used, a length of 30 passes and 31 is refused.
    if (count > options.limits.maxArrayElements - arrayElements) {
        return in.Fail(arrayAt, "array of " + std::to_string(count) + " elements takes the stream over its limit of " +
                                    std::to_string(options.limits.maxArrayElements) + " array elements");
    }
    // Charged by the announced length, nulls included, before any element is read.
    arrayElements += count;

    auto& elements = stream.elements;
    const std::size_t first = elements.size();
    // Sized from the length, as far as the bytes left could fill it; grown
    // by doubling so that many small arrays do not reallocate each time.
    const std::size_t wanted = first + std::min(count, in.Remaining());
    if (wanted > elements.capacity()) elements.reserve(std::max(wanted, 2 * elements.capacity()));
    // Each round takes as many short strings as it can and then one record of another kind.
    while (elements.size() - first < count) {
        ReadStringRun(first + count);
        // The run may have filled the array; reading on would take the record after the array for
        // an element.
        if (elements.size() - first == count) break;
        const std::size_t at = in.Offset();
        std::uint8_t type = 0;
        if (!in.ReadU8(type, "an array element")) return false;
        std::size_t nulls = 0;
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary(at)) return false;
                continue;
            case RecordType::BinaryObjectString: {
                // ReadObjectString, with the text kept at hand for the element.
                std::int32_t id = 0;
                std::string_view text;
                if (!in.ReadI32(id, "an object id") || !in.ReadString(text, "a string value")) return false;
                if (AddString(id, at, text) == ParsedStream::kNoObject) return false;
                elements.emplace_back(text);
                continue;
            }
            case RecordType::MemberReference: {
                std::int32_t id = 0;
                if (!in.ReadI32(id, "a referenced object id")) return false;
                // The size before the append is the index of the empty element added next, so
                // these two lines must stay in this order.
                stream.elementReferences.push_back({position, static_cast<std::uint32_t>(elements.size()), id});
                elements.emplace_back();
                continue;
            }
            case RecordType::ObjectNull:
                nulls = 1;
                break;
            case RecordType::ObjectNullMultiple256: {
                std::uint8_t runLength = 0;
                if (!in.ReadU8(runLength, "a null count")) return false;
                // A count of 0 is accepted: it adds no elements and the loop reads the next
                // record.
                nulls = runLength;
                break;
            }
            case RecordType::ObjectNullMultiple: {
                std::int32_t runLength = 0;
                if (!in.ReadI32(runLength, "a null count")) return false;
                if (runLength < 0) return in.Fail(at, "null count " + std::to_string(runLength) + " is negative");
                nulls = static_cast<std::size_t>(runLength);
                break;
            }
            default:
                return in.Fail(at, Describe(type) + " cannot be an element of a string array");
        }
        // With 10 elements announced and 7 present, a run of 3 nulls fits and one of 4 is an
        // error. This also keeps the resize below within the announced length.
        const std::size_t left = count - (elements.size() - first);
        if (nulls > left) {
            return in.Fail(at, std::to_string(nulls) + " nulls overrun the " + std::to_string(left) +
                                   " elements left in array " + std::to_string(stream.objects[position].id));
        }
        // New optionals start out empty, which is how a null element is stored.
        elements.resize(elements.size() + nulls);
    }
    // Looked up only here, because the strings defined among the elements were appended to the
    // same table and may have moved it.
    ParsedObject& array = stream.objects[position];
    array.first = static_cast<std::uint32_t>(first);
    array.count = static_cast<std::uint32_t>(count);
    return true;
}

// A table or sorting once beats a hash map that allocates per object. The
// duplicate reported is the one defined earliest in the stream.
bool RecordParser::IndexById() {
    const auto& objects = stream.objects;
    // Without objects the id range still has its inverted starting values, which would give a
    // meaningless span.
    if (objects.empty()) return true;
    // Computed in 64 bits, as ids from the lowest to the highest 32-bit value span 2^32.
    const std::int64_t span = std::int64_t{highestId} - lowestId + 1;
    // Keeps the table in proportion to the number of objects. 100 objects allow a span of 264, so
    // ids from 1 to 264 use the table, while a highest id of 265 leads to sorting.
    if (span <= 2 * static_cast<std::int64_t>(objects.size()) + 64) {
        stream.firstId = lowestId;
        stream.positionById.assign(static_cast<std::size_t>(span), ParsedStream::kNoObject);
        std::uint32_t* const table = stream.positionById.data();
        const auto count = static_cast<std::uint32_t>(objects.size());
        for (std::uint32_t position = 0; position < count; ++position) {
            const std::int32_t id = objects[position].id;
            std::uint32_t& slot = table[std::int64_t{id} - lowestId];
            // Positions are visited in stream order, so the first occupied slot met belongs to the
            // earliest repeated definition, and the slot holds the object that had the id first.
            if (slot != ParsedStream::kNoObject) {
                return in.Fail(objects[position].offset, "object id " + std::to_string(id) +
                                                             " is defined twice (first at offset " +
                                                             std::to_string(objects[slot].offset) + ")");
            }
            slot = position;
        }
        return true;
    }
    auto& byId = stream.byId;
    byId.reserve(objects.size());
    for (std::uint32_t position = 0; position < objects.size(); ++position) byId.emplace_back(objects[position].id, position);
    // Pairs compare by id and then by position, so equal ids end up side by side with the earliest
    // definition in front.
    std::sort(byId.begin(), byId.end());
    const std::pair<std::int32_t, std::uint32_t>* duplicate = nullptr;
    for (std::size_t i = 1; i < byId.size(); ++i) {
        // For id 7 at positions 1 and 4 and id 3 at positions 2 and 3, the repeats are positions 4
        // and 3. The smaller one wins, so id 3 is reported, as the table branch would do.
        if (byId[i].first == byId[i - 1].first && (duplicate == nullptr || byId[i].second < duplicate->second)) {
            duplicate = &byId[i];
        }
    }
    if (duplicate == nullptr) return true;
    // Position 0 is the smallest possible, so this finds the first pair with the id, which is its
    // earliest definition. The pair exists, as duplicate points to one with the same id.
    const auto first = std::lower_bound(byId.begin(), byId.end(), std::make_pair(duplicate->first, 0u));
    return in.Fail(objects[duplicate->second].offset,
                   "object id " + std::to_string(duplicate->first) + " is defined twice (first at offset " +
                       std::to_string(objects[first->second].offset) + ")");
}

// The whole name has to match an entry exactly, and an empty list refuses every class. The linear
// search runs for spelled-out classes and for members declared with a class, not for each object
// that reuses metadata.
bool RecordParser::CheckAllowed(std::string_view className, std::size_t at) {
    const auto& allowed = options.allowedClasses;
    if (std::find(allowed.begin(), allowed.end(), className) != allowed.end()) return true;
    return in.Fail(at, "class " + Quote(className) + " is not allowed");
}

}  // namespace engine::nrbf
