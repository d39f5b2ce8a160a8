#pragma once
// Writes an object graph as the record sequence .NET's BinaryFormatter
// produces for it, so that a .NET reader resolves the classes and our reader
// sees the same layout it would see from .NET:
//   header (root id 1), BinaryLibrary, the root class with members and types,
//   the lists (the first with full metadata, later ones as ClassWithId reusing
//   it), their string arrays, MessageEnd.
// Object ids are the ones .NET hands out: every lookup of an object takes
// the next id, a new object keeps it, and looking up an object written
// before uses it up, unless it is the object looked up just before. Equal
// strings are written once and referenced afterwards, which is what .NET does
// for one string object held in several places; so for lists grown by Add the
// output is byte for byte what BinaryFormatter writes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/nrbf/Format.h"
#include "engine/nrbf/Value.h"

namespace engine::nrbf {

// A root class whose members borrow their names and strings from the caller,
// for records kept in the caller's own types: writing one copies no string
// before the bytes. The borrowed data must outlive the Write call.
struct BorrowedList {
    std::span<const std::string> items;
};
using BorrowedValue = std::variant<Null, std::int32_t, std::int64_t, std::string_view, BorrowedList>;
struct BorrowedMember {
    std::string_view name;
    BorrowedValue value;
};
struct BorrowedClass {
    std::string_view className;
    std::string_view libraryName;
    std::span<const BorrowedMember> members;
};

class NrbfWriter {
public:
    // listClassName is the full type name written for every StringList.
    explicit NrbfWriter(std::string listClassName = std::string(kStringListClass));

    // Serialises a class as the root object. Member types follow the values:
    // Int32 and Int64 are primitives, a string or Null is a String member, a
    // StringList is a member of the list class. The class goes into a library
    // record named root.libraryName, or is a system class when that is empty.
    // Each list is laid out as a List<string> grown by Add calls: its array is
    // as long as such a list's capacity (0, 4, then doubling), `_version`
    // counts the additions, and all empty lists share one empty array.
    std::vector<std::uint8_t> Write(const ClassValue& root) const;

    // The same stream as for a ClassValue with the same members.
    std::vector<std::uint8_t> Write(const BorrowedClass& root) const;

    // Serialises a lone list as the root object.
    std::vector<std::uint8_t> Write(const StringList& root) const;

private:
    std::string listClassName;
};

}  // namespace engine::nrbf
