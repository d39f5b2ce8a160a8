/*
 * Recognises List<string> class names and turns the format's numeric codes into text for messages.
 * The functions keep no state, a code without a name gives "unknown", and the returned views point
 * at string literals, so they stay valid for the whole run.
 */
#include "engine/nrbf/Format.h"

namespace engine::nrbf {

// Compares only the start of the name, case included, so the version and key after the element
// type may differ. The closing comma is part of the test: it ends the type name, so a list of
// System.StringComparer does not match, and neither does a name with no assembly part after
// System.String.
bool IsStringListClass(std::string_view className) {
    return className.starts_with("System.Collections.Generic.List`1[[System.String,");
}

std::string_view RecordTypeName(std::uint8_t code) {
    // RecordType has a fixed underlying type, so casting any byte to it is well defined. Codes
    // with no enumerator, such as 18 to 20, match no case and reach the return below the switch.
    switch (static_cast<RecordType>(code)) {
        case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
        case RecordType::ClassWithId: return "ClassWithId";
        case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
        case RecordType::ClassWithMembers: return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString: return "BinaryObjectString";
        case RecordType::BinaryArray: return "BinaryArray";
        case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case RecordType::MemberReference: return "MemberReference";
        case RecordType::ObjectNull: return "ObjectNull";
        case RecordType::MessageEnd: return "MessageEnd";
        case RecordType::BinaryLibrary: return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject: return "ArraySingleObject";
        case RecordType::ArraySingleString: return "ArraySingleString";
        case RecordType::MethodCall: return "MethodCall";
        case RecordType::MethodReturn: return "MethodReturn";
    }
    return "unknown";
}

std::string_view PrimitiveTypeName(std::uint8_t code) {
    // The codes 0 and 4 have no enumerator and so give "unknown", like everything above 18.
    switch (static_cast<PrimitiveType>(code)) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
    }
    return "unknown";
}

}  // namespace engine::nrbf
