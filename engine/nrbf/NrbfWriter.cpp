/*
 * Serialises a class or a lone string list into one byte vector. Each Write call makes a new
 * Session, which writes the header and the root, queues the lists it meets, and then writes the
 * list records followed by their arrays. Ids come from a counter that moves as objects are looked
 * up, so the order of the calls decides the ids as well as the bytes, and changing it changes the
 * output. Strings pass through a table that turns a repeated text into a reference. Queues and
 * table point into the caller's data, which must stay unchanged until the call returns.
 */
#include "engine/nrbf/NrbfWriter.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "engine/base/Assert.h"

namespace engine::nrbf {
namespace {

// The capacity a List<string> reaches when `size` elements are added one by
// one to a new list.
std::int32_t GrownCapacity(std::size_t size) {
    if (size == 0) return 0;
    // Five elements give 8 and nine give 16; one to four all give 4.
    std::size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    // More than 1073741824 elements would double the capacity to 2147483648, one past the largest
    // Int32.
    TQ_ASSERT(capacity <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()),
              "a count a record cannot hold");
    return static_cast<std::int32_t>(capacity);
}

// Counts and string lengths go into the stream as signed 32-bit numbers, so each passes through
// here before the cast.
std::int32_t CheckedCount(std::size_t count) {
    TQ_ASSERT(count <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()),
              "a count a record cannot hold");
    return static_cast<std::int32_t>(count);
}

// The strings of a list to write: an owned StringList (which may hold nulls)
// or borrowed strings.
struct ListItems {
    // When this is set, plain is ignored, even if the list is empty; null selects plain.
    const StringList* list = nullptr;
    std::span<const std::string> plain;
    std::size_t Size() const { return list ? list->items.size() : plain.size(); }
};

// TextOf and ListOf exist for both value families, so the templates in Session work on owned and
// borrowed classes alike. The view points into the value, not into a copy.
std::optional<std::string_view> TextOf(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}
std::optional<std::string_view> TextOf(const BorrowedValue& value) {
    if (const auto* text = std::get_if<std::string_view>(&value)) return *text;
    return std::nullopt;
}
// Keeps a pointer into the value. Session queues it and reads it only after the members are
// written.
std::optional<ListItems> ListOf(const Value& value) {
    if (const auto* list = std::get_if<StringList>(&value)) return ListItems{list, {}};
    return std::nullopt;
}
std::optional<ListItems> ListOf(const BorrowedValue& value) {
    if (const auto* list = std::get_if<BorrowedList>(&value)) return ListItems{nullptr, list->items};
    return std::nullopt;
}

// The ids of the strings written so far, keyed by views of the caller's
// strings (which outlive the session). Open addressing in one array sized for
// the session's strings: no allocation per string.
class StringIds {
public:
    // Sizes the table for at most half use: 10 strings ask for 20 slots and get 32, the next power
    // of two. A count of 0 allocates nothing, and the first Insert then makes 16 slots.
    void Reserve(std::size_t count) {
        if (2 * count > slots.size()) Rehash(std::bit_ceil(std::max<std::size_t>(16, 2 * count)));
    }
    // The id stored for `text` (0 when it was just added) and whether it was added.
    std::pair<std::int32_t*, bool> Insert(std::string_view text) {
        // Keeping at least half the slots free guarantees that the probe below ends. With 16
        // slots, the ninth string makes 18 > 16 and doubles the table. A growth moves the slots,
        // so a pointer from an earlier Insert is invalid after the next one.
        if (2 * (used + 1) > slots.size()) Rehash(std::max<std::size_t>(16, 2 * slots.size()));
        // The mask stands in for a remainder and needs a power of two, which Reserve and the
        // doubling above keep.
        std::size_t index = std::hash<std::string_view>{}(text) & (slots.size() - 1);
        while (slots[index].taken) {
            if (slots[index].text == text) return {&slots[index].id, false};
            index = (index + 1) & (slots.size() - 1);
        }
        // The id 0 marks a string without an id yet; the caller stores the real one through the
        // returned pointer.
        slots[index] = {text, 0, true};
        ++used;
        return {&slots[index].id, true};
    }

private:
    struct Slot {
        std::string_view text;
        std::int32_t id = 0;
        bool taken = false;
    };
    // Slots must be placed anew because their index depends on the table size. used restarts at 0
    // as Insert counts each one again, and the new size is large enough that Insert does not call
    // back into Rehash.
    void Rehash(std::size_t size) {
        std::vector<Slot> old = std::exchange(slots, std::vector<Slot>(size));
        used = 0;
        for (const Slot& slot : old)
            if (slot.taken) *Insert(slot.text).first = slot.id;
    }
    std::vector<Slot> slots;
    std::size_t used = 0;
};

// One serialisation: the output, the id counter and what has been written.
class Session {
public:
    // Holds the name by reference, so the string must outlive the session; it is the writer's own
    // member.
    explicit Session(const std::string& listClassName) : listClassName(listClassName) {}

    // Root is a ClassValue or a BorrowedClass.
    template <class Root>
    std::vector<std::uint8_t> WriteClassRoot(const Root& root) {
        // This first pass only adds up sizes. Each member is later counted as a possible string,
        // so the table may get more slots than it needs.
        std::size_t strings = 0;
        std::size_t bytes = 1024 + root.className.size() + root.libraryName.size();
        for (const auto& member : root.members) {
            bytes += 16 + member.name.size();
            if (const auto text = TextOf(member.value)) bytes += text->size();
            if (const auto list = ListOf(member.value)) {
                strings += list->Size();
                bytes += ItemBytes(*list);
            }
        }
        Reserve(bytes, strings + root.members.size());
        Header();
        // Must be the first lookup, since the header has already named the root as id 1. The
        // library takes id 2 even though its record comes first.
        const std::int32_t rootId = Lookup(0);
        const bool system = root.libraryName.empty();
        std::int32_t libraryId = 0;
        if (!system) {
            libraryId = Lookup(0);
            Record(RecordType::BinaryLibrary);
            I32(libraryId);
            String(root.libraryName);
        }

        Record(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        I32(rootId);
        String(root.className);
        I32(CheckedCount(root.members.size()));
        // The record holds all names, then all type tags, then the extra type details, hence three
        // loops over the same members.
        for (const auto& member : root.members) String(member.name);
        for (const auto& member : root.members) U8(static_cast<std::uint8_t>(MemberTypeOf(member.value)));
        // Strings and nulls add nothing here, as their tag says it all; a reader tells from the
        // tags which members have details.
        for (const auto& member : root.members) {
            if (std::holds_alternative<std::int32_t>(member.value)) {
                U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
            } else if (std::holds_alternative<std::int64_t>(member.value)) {
                U8(static_cast<std::uint8_t>(PrimitiveType::Int64));
            } else if (ListOf(member.value)) {
                String(listClassName);
            }
        }
        if (!system) I32(libraryId);

        for (const auto& member : root.members) MemberValue(member.value);
        WritePending();
        return Finish();
    }

    std::vector<std::uint8_t> WriteListRoot(const StringList& root) {
        const ListItems items{&root, {}};
        Reserve(1024 + ItemBytes(items), root.items.size());
        Header();
        // The root list is queued like a member's list. This lookup is the session's first, so it
        // yields the id 1 that the header names.
        pendingLists.push_back({Lookup(0), items});
        WritePending();
        return Finish();
    }

private:
    struct PendingList {
        std::int32_t id;
        ListItems items;
    };
    struct PendingArray {
        std::int32_t id;
        ListItems items;
    };

    // The 8 bytes an item allow for its record type, id and length prefix.
    static std::size_t ItemBytes(const ListItems& items) {
        std::size_t bytes = 0;
        if (items.list)
            for (const auto& item : items.list->items) bytes += 8 + (item ? item->size() : 0);
        for (const std::string& item : items.plain) bytes += 8 + item.size();
        return bytes;
    }

    // An estimate; the output still grows if it is short.
    void Reserve(std::size_t bytes, std::size_t strings) {
        out.reserve(bytes);
        stringIds.Reserve(strings);
    }

    template <class V>
    static BinaryType MemberTypeOf(const V& value) {
        if (std::holds_alternative<std::int32_t>(value) || std::holds_alternative<std::int64_t>(value)) {
            return BinaryType::Primitive;
        }
        if (ListOf(value)) return BinaryType::SystemClass;
        return BinaryType::String;  // a string, or a null string
    }

    void Header() {
        Record(RecordType::SerializedStreamHeader);
        I32(1);   // root id: the first id handed out
        I32(-1);  // header id: no remoting headers
        I32(1);   // major version
        I32(0);   // minor version
    }

    template <class V>
    void MemberValue(const V& value) {
        if (std::holds_alternative<Null>(value)) {
            Record(RecordType::ObjectNull);
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            // Numbers go out bare, without a record type, because the class record has already
            // declared them as primitives.
            I32(*number);
        } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
            I64(*number);
        } else if (const auto text = TextOf(value)) {
            StringObject(*text);
        } else {
            // Like .NET, a class member is written as a reference and the
            // object itself later, in the order the references were made.
            const std::int32_t id = Lookup(0);
            // Dereferenced without a test: the branches above must have taken each kind of value
            // that is not a list.
            pendingLists.push_back({id, *ListOf(value)});
            Reference(id);
        }
    }

    void WritePending() {
        // For both ids 0 means not written yet, which works because handed-out ids start at 1.
        std::int32_t listMetadataId = 0;
        std::int32_t emptyArrayId = 0;
        for (const PendingList& pending : pendingLists) {
            const std::size_t size = pending.items.Size();
            std::int32_t arrayId = 0;
            if (size == 0) {
                // New lists hold one static empty array, so .NET writes it once.
                const bool first = emptyArrayId == 0;
                // Later empty lists look the array up again, and this can use up an id. If array 5
                // was the last object looked up, the next empty list gets 5 at no cost; if a
                // filled list took 6 in between, it gets 5 but the counter moves on from 7 to 8.
                emptyArrayId = Lookup(emptyArrayId);
                if (first) pendingArrays.push_back({emptyArrayId, pending.items});
                arrayId = emptyArrayId;
            } else {
                arrayId = Lookup(0);
                pendingArrays.push_back({arrayId, pending.items});
            }

            // The first list describes the class in full, and later ones point to that list's id
            // for the description. The tags follow the order of the names, and the two Int32
            // details belong to the two primitives.
            if (listMetadataId == 0) {
                listMetadataId = pending.id;
                Record(RecordType::SystemClassWithMembersAndTypes);
                I32(pending.id);
                String(listClassName);
                I32(3);
                String(kListItems);
                String(kListSize);
                String(kListVersion);
                U8(static_cast<std::uint8_t>(BinaryType::StringArray));
                U8(static_cast<std::uint8_t>(BinaryType::Primitive));
                U8(static_cast<std::uint8_t>(BinaryType::Primitive));
                U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
                U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
            } else {
                Record(RecordType::ClassWithId);
                I32(pending.id);
                I32(listMetadataId);
            }
            // The three values must keep the order of the member names above.
            Reference(arrayId);
            I32(CheckedCount(size));  // _size
            I32(CheckedCount(size));  // _version: one change per Add
        }

        for (const PendingArray& pending : pendingArrays) {
            const std::size_t size = pending.items.Size();
            const std::int32_t capacity = GrownCapacity(size);
            Record(RecordType::ArraySingleString);
            I32(pending.id);
            I32(capacity);
            // Collects a run of nulls until a string or the end of the array, so that a run takes
            // one record.
            std::int32_t nulls = 0;
            if (pending.items.list) {
                for (const std::optional<std::string>& item : pending.items.list->items) {
                    if (!item) {
                        ++nulls;
                        continue;
                    }
                    Nulls(nulls);
                    nulls = 0;
                    StringObject(*item);
                }
            }
            for (const std::string& item : pending.items.plain) StringObject(item);
            // Trailing nulls and unused capacity go out as one run. For a, null, b, null, null the
            // size is 5 and the capacity 8: one null is written before b, and 2 + 8 - 5 = 5 at the
            // end.
            Nulls(nulls + capacity - CheckedCount(size));
        }
    }

    // Picks the shortest record for the run: 255 is the most the one-byte count holds, so 256
    // needs the Int32 form. A count of 0 writes nothing.
    void Nulls(std::int32_t count) {
        if (count == 1) {
            Record(RecordType::ObjectNull);
        } else if (count > 1 && count < 256) {
            Record(RecordType::ObjectNullMultiple256);
            U8(static_cast<std::uint8_t>(count));
        } else if (count >= 256) {
            Record(RecordType::ObjectNullMultiple);
            I32(count);
        }
    }

    void StringObject(std::string_view text) {
        // A new string comes back with id 0, for which Lookup hands out a fresh id; a known one is
        // looked up under its old id, which can also use up a number. The pointer stays valid here
        // because Lookup does not touch the table.
        auto [id, added] = stringIds.Insert(text);
        *id = Lookup(*id);
        if (!added) {
            Reference(*id);
            return;
        }
        Record(RecordType::BinaryObjectString);
        I32(*id);
        String(text);
    }

    void Reference(std::int32_t id) {
        Record(RecordType::MemberReference);
        I32(id);
    }

    std::vector<std::uint8_t> Finish() {
        Record(RecordType::MessageEnd);
        // Leaves the session without its output, so a session serves one write.
        return std::move(out);
    }

    // The id of an object being written or referenced, as .NET's writer
    // hands them out; `known` is its id if it was written before, else 0.
    std::int32_t Lookup(std::int32_t known) {
        // With nextId 6 and previousId 5, looking up 3 returns 3 and moves nextId to 7; looking up
        // 3 again returns here and leaves it at 7.
        if (known != 0 && known == previousId) return known;
        TQ_ASSERT(nextId < std::numeric_limits<std::int32_t>::max(), "object ids run out");
        const std::int32_t id = known != 0 ? known : nextId;
        ++nextId;
        previousId = id;
        return id;
    }

    void Record(RecordType type) { U8(static_cast<std::uint8_t>(type)); }
    void U8(std::uint8_t value) { out.push_back(value); }
    // The unsigned cast keeps the bit pattern, so -1 becomes four bytes of 0xFF.
    void I32(std::int32_t value) { LittleEndian(static_cast<std::uint32_t>(value), 4); }
    void I64(std::int64_t value) { LittleEndian(static_cast<std::uint64_t>(value), 8); }

    void LittleEndian(std::uint64_t value, int bytes) {
        std::uint8_t buffer[8];
        // Shifting takes the lowest byte first whatever the host's byte order: 0x01020304 gives 04
        // 03 02 01.
        for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<std::uint8_t>(value >> (8 * i));
        out.insert(out.end(), buffer, buffer + bytes);
    }

    // A length-prefixed string: the UTF-8 byte count in 7-bit groups, low
    // group first, then the bytes.
    void String(std::string_view text) {
        std::uint32_t length = static_cast<std::uint32_t>(CheckedCount(text.size()));
        while (length >= 0x80) {
            // The high bit says that another group follows, and the cast drops the bits above it.
            // A length of 300 gives 0xAC, then 300 >> 7 = 2 gives 0x02.
            out.push_back(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), text.begin(), text.end());
    }

    const std::string& listClassName;
    std::vector<std::uint8_t> out;
    // Starts at 1 to match the root id in the header.
    std::int32_t nextId = 1;
    std::int32_t previousId = 0;
    StringIds stringIds;
    std::vector<PendingList> pendingLists;
    // Kept apart from the lists because the arrays, with the strings in them, follow only after
    // the last list record.
    std::vector<PendingArray> pendingArrays;
};

}  // namespace

NrbfWriter::NrbfWriter(std::string listClassName) : listClassName(std::move(listClassName)) {}

std::vector<std::uint8_t> NrbfWriter::Write(const ClassValue& root) const {
    return Session(listClassName).WriteClassRoot(root);
}

std::vector<std::uint8_t> NrbfWriter::Write(const BorrowedClass& root) const {
    return Session(listClassName).WriteClassRoot(root);
}

std::vector<std::uint8_t> NrbfWriter::Write(const StringList& root) const {
    return Session(listClassName).WriteListRoot(root);
}

}  // namespace engine::nrbf
