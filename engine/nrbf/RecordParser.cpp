#include "engine/nrbf/RecordParser.h"

#include <algorithm>
#include <utility>

namespace engine::nrbf {
namespace {

std::string Describe(std::uint8_t type) {
    return "record type " + std::to_string(type) + " (" + std::string(RecordTypeName(type)) + ")";
}

bool IsValidPrimitive(std::uint8_t code) {
    return code >= static_cast<std::uint8_t>(PrimitiveType::Boolean) &&
           code <= static_cast<std::uint8_t>(PrimitiveType::UInt64) && code != 4;
}

std::string MemberLabel(const ClassInfo& info, std::size_t member) {
    return "member " + Quote(info.memberNames[member]) + " of class " + Quote(info.name);
}

}  // namespace

std::string Quote(std::string_view text) {
    constexpr std::size_t kMaxShown = 80;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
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

RecordParser::RecordParser(std::span<const std::uint8_t> bytes, const ReadOptions& options)
    : in(bytes), options(options) {
    // Object records take 6 bytes and more; a sixteenth of the input saves
    // most regrowing while the input cannot ask for more than its own size.
    const std::size_t expected = std::min(bytes.size() / 16, options.limits.maxObjects);
    stream.objects.reserve(expected);
    stream.byId.reserve(expected);
}

const ParsedObject* ParsedStream::Find(std::int64_t id) const {
    if (!positionById.empty()) {
        const std::int64_t slot = id - firstId;
        if (slot < 0 || slot >= static_cast<std::int64_t>(positionById.size())) return nullptr;
        const std::uint32_t position = positionById[static_cast<std::size_t>(slot)];
        return position == kNoObject ? nullptr : &objects[position];
    }
    const auto found = std::lower_bound(byId.begin(), byId.end(), id,
                                        [](const auto& entry, std::int64_t wanted) { return entry.first < wanted; });
    return found != byId.end() && found->first == id ? &objects[found->second] : nullptr;
}

Result<ParsedStream> RecordParser::Parse() {
    if (!ReadHeader() || !ReadRecords() || !IndexById()) return MakeError(in.Error());
    return std::move(stream);
}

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
        if (in.Remaining() == 0) return in.Fail(at, "stream ends before the MessageEnd record");
        std::uint8_t type = 0;
        if (!in.ReadU8(type, "a record type")) return false;
        if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) return true;
        if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            if (!ReadLibrary(at)) return false;
            continue;
        }
        std::int32_t id = 0;
        if (!ReadObject(type, at, 0, id)) return false;
    }
}

bool RecordParser::ReadLibrary(std::size_t at) {
    std::int32_t id = 0;
    std::string name;
    if (!in.ReadI32(id, "a library id") || !in.ReadString(name, "a library name")) return false;
    if (stream.objects.size() + stream.libraries.size() >= options.limits.maxObjects) {
        return in.Fail(at, "the stream holds more than " + std::to_string(options.limits.maxObjects) +
                               " objects and libraries");
    }
    if (!stream.libraries.try_emplace(id, std::move(name)).second) {
        return in.Fail(at, "library id " + std::to_string(id) + " is defined twice");
    }
    return true;
}

bool RecordParser::ReadObject(std::uint8_t type, std::size_t at, int depth, std::int32_t& id) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return ReadClass(static_cast<RecordType>(type), at, depth, id);
        case RecordType::BinaryObjectString:
            return ReadObjectString(at, id);
        case RecordType::ArraySingleString:
            return ReadArraySingleString(at, id);
        case RecordType::BinaryArray:
            return ReadBinaryArray(at, id);
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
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
    return in.Fail(at, "unknown record type " + std::to_string(type));
}

bool RecordParser::ReadClass(RecordType type, std::size_t at, int depth, std::int32_t& id) {
    const ClassInfo* info = nullptr;
    if (type == RecordType::ClassWithId) {
        std::int32_t metadataId = 0;
        if (!in.ReadI32(id, "an object id") || !in.ReadI32(metadataId, "a metadata id")) return false;
        const auto found = metadata.find(metadataId);
        if (found == metadata.end()) {
            return in.Fail(at, "object " + std::to_string(id) + " reuses the metadata of object " +
                                   std::to_string(metadataId) + ", which no earlier class record defines");
        }
        info = found->second;
    } else {
        auto own = std::make_unique<ClassInfo>();
        std::int32_t memberCount = 0;
        if (!in.ReadI32(id, "an object id") || !in.ReadString(own->name, "a class name")) return false;
        if (!CheckAllowed(own->name, at)) return false;
        if (!in.ReadI32(memberCount, "a member count")) return false;
        if (memberCount < 0) {
            return in.Fail(at, "member count " + std::to_string(memberCount) + " of class " + Quote(own->name) +
                                   " is negative");
        }
        // Every member name takes at least one byte.
        if (static_cast<std::size_t>(memberCount) > in.Remaining()) {
            return in.Fail(at, "stream ends inside the " + std::to_string(memberCount) + " member names of class " +
                                   Quote(own->name) + " (" + std::to_string(in.Remaining()) + " bytes left)");
        }
        own->memberNames.resize(static_cast<std::size_t>(memberCount));
        for (std::string& name : own->memberNames) {
            if (!in.ReadString(name, "a member name")) return false;
        }
        if (type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes) {
            if (!ReadMemberTypes(*own)) return false;
        }
        own->system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
        if (!own->system) {
            if (!in.ReadI32(own->libraryId, "a library id")) return false;
            if (!stream.libraries.contains(own->libraryId)) {
                return in.Fail(at, "class " + Quote(own->name) + " names library " + std::to_string(own->libraryId) +
                                       ", which no earlier BinaryLibrary record defines");
            }
        }
        info = own.get();
        stream.classes.push_back(std::move(own));
    }

    std::size_t index = 0;
    if (!AddObject(id, at, ParsedObject::Kind::Class, index)) return false;
    stream.objects[index].classInfo = info;
    if (type != RecordType::ClassWithId) metadata.emplace(id, info);

    // Grown while reading, not sized up front: reused metadata may announce
    // far more members than the bytes left could hold.
    std::vector<RawValue> values;
    for (std::size_t member = 0; member < info->memberNames.size(); ++member) {
        RawValue value;
        if (!ReadMemberValue(*info, member, depth, value)) return false;
        values.push_back(value);
    }
    stream.objects[index].values = std::move(values);
    return true;
}

bool RecordParser::ReadMemberTypes(ClassInfo& info) {
    info.memberTypes.resize(info.memberNames.size());
    for (std::size_t member = 0; member < info.memberTypes.size(); ++member) {
        const std::size_t at = in.Offset();
        std::uint8_t code = 0;
        if (!in.ReadU8(code, "a member type")) return false;
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return in.Fail(at, MemberLabel(info, member) + " has unknown type code " + std::to_string(code));
        }
        info.memberTypes[member].binaryType = static_cast<BinaryType>(code);
    }
    for (std::size_t member = 0; member < info.memberTypes.size(); ++member) {
        MemberType& type = info.memberTypes[member];
        const std::size_t at = in.Offset();
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!in.ReadU8(type.primitive, "a primitive type")) return false;
                if (!IsValidPrimitive(type.primitive)) {
                    return in.Fail(at, MemberLabel(info, member) + " has invalid primitive type " +
                                           std::to_string(type.primitive));
                }
                break;
            case BinaryType::SystemClass: {
                std::string_view className;
                if (!in.ReadString(className, "a member's class name")) return false;
                if (!CheckAllowed(className, at)) return false;
                break;
            }
            case BinaryType::Class: {
                std::string_view className;
                std::int32_t libraryId = 0;
                if (!in.ReadString(className, "a member's class name")) return false;
                if (!CheckAllowed(className, at)) return false;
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

bool RecordParser::ReadMemberValue(const ClassInfo& info, std::size_t member, int depth, RawValue& out) {
    const MemberType* declared = info.memberTypes.empty() ? nullptr : &info.memberTypes[member];
    if (declared != nullptr && declared->binaryType == BinaryType::Primitive) {
        return ReadPrimitive(declared->primitive, info, member, in.Offset(), out);
    }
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
                if (declared != nullptr && declared->binaryType != BinaryType::Object) {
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
                if (depth + 1 > options.limits.maxDepth) {
                    return in.Fail(at, "objects nest deeper than " + std::to_string(options.limits.maxDepth) +
                                           " levels");
                }
                std::int32_t id = 0;
                if (!ReadObject(type, at, depth + 1, id)) return false;
                out = RawValue{RawValue::Kind::Reference, id};
                return true;
            }
        }
    }
}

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

bool RecordParser::ReadObjectString(std::size_t at, std::int32_t& id) {
    std::string_view text;
    if (!in.ReadI32(id, "an object id") || !in.ReadString(text, "a string value")) return false;
    std::size_t index = 0;
    if (!AddObject(id, at, ParsedObject::Kind::String, index)) return false;
    stream.objects[index].text = text;
    return true;
}

bool RecordParser::ReadArraySingleString(std::size_t at, std::int32_t& id) {
    std::int32_t length = 0;
    if (!in.ReadI32(id, "an object id") || !in.ReadI32(length, "an array length")) return false;
    std::size_t index = 0;
    if (!AddObject(id, at, ParsedObject::Kind::Array, index)) return false;
    return ReadStringElements(at, length, index);
}

bool RecordParser::ReadBinaryArray(std::size_t at, std::int32_t& id) {
    std::uint8_t arrayType = 0;
    std::int32_t rank = 0;
    std::int32_t length = 0;
    std::uint8_t elementType = 0;
    if (!in.ReadI32(id, "an object id") || !in.ReadU8(arrayType, "an array type") ||
        !in.ReadI32(rank, "an array rank")) {
        return false;
    }
    if (arrayType != static_cast<std::uint8_t>(BinaryArrayType::Single) || rank != 1) {
        return in.Fail(at, "array " + std::to_string(id) + " has array type " + std::to_string(arrayType) +
                               " and rank " + std::to_string(rank) +
                               "; only single-dimension arrays without lower bounds are supported");
    }
    if (!in.ReadI32(length, "an array length") || !in.ReadU8(elementType, "an array element type")) return false;
    if (elementType != static_cast<std::uint8_t>(BinaryType::String)) {
        return in.Fail(at, "array " + std::to_string(id) + " has element type " + std::to_string(elementType) +
                               "; only string arrays are supported");
    }
    std::size_t index = 0;
    if (!AddObject(id, at, ParsedObject::Kind::Array, index)) return false;
    return ReadStringElements(at, length, index);
}

bool RecordParser::ReadStringElements(std::size_t arrayAt, std::int32_t length, std::size_t index) {
    if (length < 0) return in.Fail(arrayAt, "array length " + std::to_string(length) + " is negative");
    const auto count = static_cast<std::size_t>(length);
    if (count > options.limits.maxArrayElements - arrayElements) {
        return in.Fail(arrayAt, "array of " + std::to_string(count) + " elements takes the stream over its limit of " +
                                    std::to_string(options.limits.maxArrayElements) + " array elements");
    }
    arrayElements += count;

    std::vector<RawValue> elements;
    elements.reserve(std::min(count, in.Remaining()));
    while (elements.size() < count) {
        const std::size_t at = in.Offset();
        std::uint8_t type = 0;
        if (!in.ReadU8(type, "an array element")) return false;
        std::size_t nulls = 0;
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary(at)) return false;
                continue;
            case RecordType::BinaryObjectString: {
                std::int32_t id = 0;
                if (!ReadObjectString(at, id)) return false;
                elements.push_back(RawValue{RawValue::Kind::Reference, id});
                continue;
            }
            case RecordType::MemberReference: {
                std::int32_t id = 0;
                if (!in.ReadI32(id, "a referenced object id")) return false;
                elements.push_back(RawValue{RawValue::Kind::Reference, id});
                continue;
            }
            case RecordType::ObjectNull:
                nulls = 1;
                break;
            case RecordType::ObjectNullMultiple256: {
                std::uint8_t runLength = 0;
                if (!in.ReadU8(runLength, "a null count")) return false;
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
        if (nulls > count - elements.size()) {
            return in.Fail(at, std::to_string(nulls) + " nulls overrun the " + std::to_string(count - elements.size()) +
                                   " elements left in array " + std::to_string(stream.objects[index].id));
        }
        elements.resize(elements.size() + nulls);
    }
    stream.objects[index].values = std::move(elements);
    return true;
}

bool RecordParser::AddObject(std::int32_t id, std::size_t at, ParsedObject::Kind kind, std::size_t& index) {
    if (id == 0) return in.Fail(at, "object id 0 is not valid");
    if (stream.objects.size() + stream.libraries.size() >= options.limits.maxObjects) {
        return in.Fail(at, "the stream holds more than " + std::to_string(options.limits.maxObjects) +
                               " objects and libraries");
    }
    index = stream.objects.size();
    stream.byId.emplace_back(id, static_cast<std::uint32_t>(index));
    ParsedObject& object = stream.objects.emplace_back();
    object.kind = kind;
    object.id = id;
    object.offset = at;
    return true;
}

// A table or sorting once beats a hash map that allocates per object. The
// duplicate reported is the one defined earliest in the stream.
bool RecordParser::IndexById() {
    if (stream.byId.empty()) return true;
    const auto [lowest, highest] = std::minmax_element(
        stream.byId.begin(), stream.byId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::int64_t span = std::int64_t{highest->first} - lowest->first + 1;
    if (span <= 2 * static_cast<std::int64_t>(stream.byId.size()) + 64) {
        stream.firstId = lowest->first;
        stream.positionById.assign(static_cast<std::size_t>(span), ParsedStream::kNoObject);
        for (const auto& [id, position] : stream.byId) {
            std::uint32_t& slot = stream.positionById[static_cast<std::size_t>(id - stream.firstId)];
            if (slot != ParsedStream::kNoObject) {
                return in.Fail(stream.objects[position].offset,
                               "object id " + std::to_string(id) + " is defined twice (first at offset " +
                                   std::to_string(stream.objects[slot].offset) + ")");
            }
            slot = position;
        }
        stream.byId.clear();
        return true;
    }
    std::sort(stream.byId.begin(), stream.byId.end());
    const std::pair<std::int32_t, std::uint32_t>* duplicate = nullptr;
    for (std::size_t i = 1; i < stream.byId.size(); ++i) {
        if (stream.byId[i].first == stream.byId[i - 1].first &&
            (duplicate == nullptr || stream.byId[i].second < duplicate->second)) {
            duplicate = &stream.byId[i];
        }
    }
    if (duplicate == nullptr) return true;
    const auto first = std::lower_bound(stream.byId.begin(), stream.byId.end(), std::make_pair(duplicate->first, 0u));
    return in.Fail(stream.objects[duplicate->second].offset,
                   "object id " + std::to_string(duplicate->first) + " is defined twice (first at offset " +
                       std::to_string(stream.objects[first->second].offset) + ")");
}

bool RecordParser::CheckAllowed(std::string_view className, std::size_t at) {
    const auto& allowed = options.allowedClasses;
    if (std::find(allowed.begin(), allowed.end(), className) != allowed.end()) return true;
    return in.Fail(at, "class " + Quote(className) + " is not allowed");
}

}  // namespace engine::nrbf
