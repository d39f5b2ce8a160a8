#pragma once
// The object model of a serialisation stream, as far as the engine reads and
// writes one: a class whose members are null, Int32, Int64, a string or a
// list of strings. Strings are UTF-8 bytes, passed through as they stand.
// Game code maps its own records onto ClassValue; this layer knows no game
// types.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine::nrbf {

struct Null {
    bool operator==(const Null&) const = default;
};

// A .NET List<string>. An absent entry is a null element of the list.
struct StringList {
    std::vector<std::optional<std::string>> items;

    bool operator==(const StringList&) const = default;
};

using Value = std::variant<Null, std::int32_t, std::int64_t, std::string, StringList>;

struct Member {
    std::string name;
    Value value;

    bool operator==(const Member&) const = default;
};

// The value of the first member named `name` in a class's members (owned or
// borrowed), or nullptr.
template <class Members>
auto FindMember(const Members& members, std::string_view name) {
    using MemberValue = std::remove_cvref_t<decltype(std::data(members)->value)>;
    for (const auto& member : members) {
        if (member.name == name) return &member.value;
    }
    return static_cast<const MemberValue*>(nullptr);
}

struct ClassValue {
    std::string className;
    // The library (assembly) that defines the class, e.g.
    // "MyGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
    // Empty for a class of the .NET core library (a "system class").
    std::string libraryName;
    std::vector<Member> members;  // in declaration order, which is stream order

    // The first member with this name, or nullptr. Valid while this object
    // is alive and its members are not changed.
    const Value* Find(std::string_view memberName) const { return FindMember(members, memberName); }

    // The member's value if it has this name and type, else nullptr.
    template <class T>
    const T* Get(std::string_view memberName) const {
        const Value* value = Find(memberName);
        return value != nullptr ? std::get_if<T>(value) : nullptr;
    }

    bool operator==(const ClassValue&) const = default;
};

// The root object of a stream: a class, or a lone list or string (which a
// stream may hold as its root just as well).
using Root = std::variant<ClassValue, StringList, std::string>;

// The same model borrowed from a stream being read (NrbfReader::ReadView),
// for callers that copy the strings into types of their own: texts view the
// input, lists and members the reader's tables. A null list entry is nullopt.
using ListView = std::span<const std::optional<std::string_view>>;
using ValueView = std::variant<Null, std::int32_t, std::int64_t, std::string_view, ListView>;

struct MemberView {
    std::string_view name;
    ValueView value;
};

struct ClassView {
    std::string_view className;
    std::string_view libraryName;  // empty for a system class
    std::span<const MemberView> members;

    // The first member with this name, or nullptr.
    const ValueView* Find(std::string_view memberName) const { return FindMember(members, memberName); }

    // The member's value if it has this name and type, else nullptr.
    template <class T>
    const T* Get(std::string_view memberName) const {
        const ValueView* value = Find(memberName);
        return value != nullptr ? std::get_if<T>(value) : nullptr;
    }
};

using RootView = std::variant<ClassView, ListView, std::string_view>;

}  // namespace engine::nrbf
