/*
 * Turns the record tables of a stream into its root object, as views or as an owned copy. ReadView
 * parses, then hands the tables to a GraphBuilder, which replaces the ids in them with positions
 * and string texts before it walks from the root. The walk goes one class deep: a member ends up
 * as a null, a number, a string or a string list. Running totals of list elements and text bytes
 * are kept across the walk and end it with an error when a limit would be passed. Read does the
 * same over scratch memory and copies the views before that memory goes.
 */
#include "engine/nrbf/NrbfReader.h"

#include <type_traits>
#include <utility>

#include "engine/nrbf/RecordParser.h"

namespace engine::nrbf {
namespace {

Error At(std::size_t offset, const std::string& message) {
    return MakeError("at offset " + std::to_string(offset) + ": " + message);
}

std::string ObjectLabel(const ParsedObject& object) {
    return "object " + std::to_string(object.id);
}

// Second pass: resolves every reference, then maps the objects reachable
// from the root onto views of the value model, checking what the result
// may hold as it goes.
class GraphBuilder {
public:
    // members takes the allocator of the parsed tables, so its buffer comes from the same memory
    // and can move into the result with them.
    GraphBuilder(ParsedStream& stream, const ReaderLimits& limits)
        : stream(stream), limits(limits), members(stream.objects.get_allocator()) {}

    // Can run once per builder, as the result takes the element and member tables with it.
    // References must be resolved first: the later steps read a member's number as a position in
    // stream.objects, not as an id.
    Result<StreamView> Build() {
        TQ_TRY(ResolveReferences());
        const std::uint32_t position = stream.Find(stream.rootId);
        if (position == ParsedStream::kNoObject) {
            // Offset 1 is where the root id itself lies, right after the header's record type
            // byte.
            return At(1, "the root object " + std::to_string(stream.rootId) + " is not defined by any record");
        }
        const ParsedObject& root = stream.objects[position];
        switch (root.kind) {
            case ParsedObject::Kind::String:
                if (!CountText(root.text)) return TextLimitError(root.offset);
                return View(RootView{root.text});
            case ParsedObject::Kind::Array:
                return At(root.offset, "the root object is a bare array; expected a class, a list or a string");
            case ParsedObject::Kind::Class:
                break;
        }
        // The class name alone decides between a list and a record; ListOf then checks that the
        // members fit a list.
        if (IsStringListClass(stream.ClassOf(root).name)) {
            auto list = ListOf(root);
            if (!list) return list.TakeError();
            return View(RootView{*list});
        }
        auto value = ClassOf(root);
        if (!value) return value.TakeError();
        return View(RootView{*value});
    }

private:
    // The spans in root point into these two vectors. Moving the vectors keeps their buffers, so
    // the spans still hold when the parsed tables are destroyed.
    StreamView View(RootView root) { return StreamView(root, std::move(stream.elements), std::move(members)); }

    // All references, also those of objects the root does not reach: a
    // dangling one means the stream is broken, wherever it is. A class
    // member's reference becomes the object's position; an array element's
    // becomes the string's text.
    Result<void> ResolveReferences() {
        // One cursor serves all arrays, so elementReferences must be grouped by array in the order
        // holders lists the arrays. With references of arrays 3, 3 and 7 and holders 3 and 7, the
        // cursor goes from 0 to 2 to 3. A group out of that order would stop the cursor and stay
        // unresolved.
        std::size_t next = 0;  // in elementReferences
        for (const std::uint32_t position : stream.holders) {
            const ParsedObject& object = stream.objects[position];
            if (object.kind == ParsedObject::Kind::Class) {
                for (std::uint32_t i = object.first; i < object.first + object.count; ++i) {
                    RawValue& value = stream.values[i];
                    if (value.kind != RawValue::Kind::Reference) continue;
                    const std::uint32_t target = stream.Find(value.number);
                    if (target == ParsedStream::kNoObject) return Dangling(object, value.number);
                    // From here on number is an index instead of an id: a reference to id 9, whose
                    // object is at position 2, becomes an Object with number 2.
                    value = RawValue{RawValue::Kind::Object, target};
                }
            } else if (object.kind == ParsedObject::Kind::Array) {
                for (; next < stream.elementReferences.size() && stream.elementReferences[next].array == position;
                     ++next) {
                    const ElementReference& reference = stream.elementReferences[next];
                    const std::uint32_t target = stream.Find(reference.id);
                    if (target == ParsedStream::kNoObject) return Dangling(object, reference.id);
                    const ParsedObject& string = stream.objects[target];
                    // The elements table has room for text or null only, so an array element that
                    // refers to a class or another array cannot be represented.
                    if (string.kind != ParsedObject::Kind::String) {
                        return At(object.offset, "string array " + std::to_string(object.id) + " holds object " +
                                                     std::to_string(string.id) + ", which is not a string");
                    }
                    stream.elements[reference.element] = string.text;
                }
            }
        }
        return {};
    }

    static Error Dangling(const ParsedObject& object, std::int64_t id) {
        return At(object.offset,
                  ObjectLabel(object) + " refers to object " + std::to_string(id) + ", which no record defines");
    }

    // Builds the root record and must run for one class only. result.members is a span over the
    // members table, so it is taken after the last push_back, and a second class added to the same
    // table could move the buffer under it.
    Result<ClassView> ClassOf(const ParsedObject& object) {
        const ClassInfo& info = stream.ClassOf(object);
        ClassView result;
        result.className = info.name;
        // A system class keeps an empty libraryName, which is also how NrbfWriter recognises one
        // when it writes a class.
        if (!info.system) result.libraryName = stream.libraries.at(info.libraryId);
        members.reserve(object.count);
        for (std::size_t i = 0; i < object.count; ++i) {
            auto value = ValueOf(object, i);
            if (!value) return value.TakeError();
            members.push_back(MemberView{stream.Member(info, i).name, *value});
        }
        result.members = members;
        return result;
    }

    // Maps one member to a view. Numbers and nulls are taken from the value itself; strings and
    // lists are looked up through the object position it holds. An object of another class is
    // refused, so the walk does not recurse.
    Result<ValueView> ValueOf(const ParsedObject& owner, std::size_t member) {
        const RawValue& raw = stream.values[owner.first + member];
        switch (raw.kind) {
            case RawValue::Kind::Null: return ValueView{Null{}};
            case RawValue::Kind::Int32: return ValueView{static_cast<std::int32_t>(raw.number)};
            case RawValue::Kind::Int64: return ValueView{raw.number};
            // Shares the lookup below, which takes number as a position. An id left unresolved
            // would pick the wrong object there.
            case RawValue::Kind::Reference:  // resolved by now
            case RawValue::Kind::Object: break;
        }
        const ParsedObject& target = stream.objects[static_cast<std::size_t>(raw.number)];
        // A lambda, so the text is put together only when an error needs it.
        auto label = [&] {
            const ClassInfo& info = stream.ClassOf(owner);
            return "member " + Quote(stream.Member(info, member).name) + " of class " + Quote(info.name);
        };
        switch (target.kind) {
            case ParsedObject::Kind::String:
                if (!CountText(target.text)) return TextLimitError(target.offset);
                return ValueView{target.text};
            case ParsedObject::Kind::Array:
                return At(owner.offset, label() + " holds a bare array; expected a string or a list");
            case ParsedObject::Kind::Class:
                break;
        }
        if (!IsStringListClass(stream.ClassOf(target).name)) {
            return At(owner.offset, label() + " holds an object of class " + Quote(stream.ClassOf(target).name) +
                                        "; expected a string or a list");
        }
        auto list = ListOf(target);
        if (!list) return list.TakeError();
        return ValueView{*list};
    }

    // Finds the members by name, so their order does not matter and others, such as a version
    // counter, are ignored. If a name occurs twice, the first one counts.
    Result<ListView> ListOf(const ParsedObject& list) {
        const RawValue* items = nullptr;
        const RawValue* size = nullptr;
        const ClassInfo& info = stream.ClassOf(list);
        for (std::size_t i = 0; i < info.memberCount; ++i) {
            const std::string_view name = stream.Member(info, i).name;
            if (items == nullptr && name == kListItems) items = &stream.values[list.first + i];
            if (size == nullptr && name == kListSize) size = &stream.values[list.first + i];
        }
        auto label = [&] { return "list " + ObjectLabel(list); };
        if (items == nullptr || size == nullptr) {
            return At(list.offset, label() + " lacks its _items or _size member");
        }
        // A negative size has to be refused before the cast below, which would turn -1 into the
        // largest std::size_t.
        if (size->kind != RawValue::Kind::Int32 || size->number < 0) {
            return At(list.offset, label() + " has no valid Int32 _size");
        }
        const auto count = static_cast<std::size_t>(size->number);
        // A list without an array is accepted only when it is empty.
        if (items->kind == RawValue::Kind::Null) {
            if (count == 0) return ListView{};
            return At(list.offset, label() + " has _size " + std::to_string(count) + " but no array");
        }
        // number is a position only for the Object kind; for an Int32 member it would be a plain
        // value and must not be used as an index.
        const ParsedObject* array =
            items->kind == RawValue::Kind::Object ? &stream.objects[static_cast<std::size_t>(items->number)] : nullptr;
        if (array == nullptr || array->kind != ParsedObject::Kind::Array) {
            return At(list.offset, label() + ": _items is not a string array");
        }
        // The array may be longer than the list, since it is as long as the list's capacity. With
        // 8 elements and _size 5, the view covers the first 5 and the rest are ignored.
        if (count > array->count) {
            return At(list.offset, label() + " has _size " + std::to_string(count) + " but its array holds only " +
                                       std::to_string(array->count) + " elements");
        }
        // Subtracting cannot wrap, because listElements has passed this same test at each addition
        // and so is at most the limit. An array shared by two lists counts twice.
        if (count > limits.maxArrayElements - listElements) {
            return At(list.offset, "the lists take more than " + std::to_string(limits.maxArrayElements) +
                                       " elements in all");
        }
        listElements += count;
        const ListView elements(stream.elements.data() + array->first, count);
        std::size_t bytes = 0;
        for (const std::optional<std::string_view>& element : elements) bytes += element ? element->size() : 0;
        // The sum is tested first, and the strings are counted singly only when it fails. With a
        // limit of 10, 4 bytes used and strings of 3, 2 and 4 bytes, the sum 9 exceeds the 6 left;
        // the loop then takes 3 and 2 and stops at the third string. It must stop at some string,
        // so it does not run on into the addition below.
        if (bytes > limits.maxTextBytes - textBytes) {
            // Names the string that takes the strings over the limit.
            for (const std::optional<std::string_view>& element : elements) {
                if (element && !CountText(*element)) return TextLimitError(StringOffset(*element));
            }
        }
        textBytes += bytes;
        return elements;
    }

    // Whether the result may take the text once more; counts it if so.
    // Shared strings count at every use, as a copy of the result holds them.
    bool CountText(std::string_view text) {
        // A text that fills the remaining bytes exactly still fits. A refused text leaves the
        // total as it was.
        if (text.size() > limits.maxTextBytes - textBytes) return false;
        textBytes += text.size();
        return true;
    }

    Error TextLimitError(std::size_t offset) const {
        return At(offset, "the strings take more than " + std::to_string(limits.maxTextBytes) + " bytes in all");
    }

    // The offset of the string record whose text this is (each record's text
    // starts at its own place in the input). Only errors look for it.
    std::size_t StringOffset(std::string_view text) const {
        // Compares addresses, not contents, so an equal string from another record is not taken
        // for this one.
        for (const ParsedObject& object : stream.objects) {
            if (object.kind == ParsedObject::Kind::String && object.text.data() == text.data()) return object.offset;
        }
        return 0;
    }

    // Not const: the references are rewritten in place and the elements are moved out at the end.
    ParsedStream& stream;
    const ReaderLimits& limits;
    pmr::vector<MemberView> members;  // of the root class
    // Elements of the lists viewed so far, held against maxArrayElements.
    std::size_t listElements = 0;
    // Bytes of the strings viewed so far, in members and lists together, held against
    // maxTextBytes.
    std::size_t textBytes = 0;
};

// The result's own copy of a view.
Root Copy(const RootView& view) {
    auto list = [](ListView items) {
        StringList copy;
        copy.items.reserve(items.size());
        for (const std::optional<std::string_view>& item : items) {
            if (item) {
                copy.items.emplace_back(std::in_place, *item);
            } else {
                // A null element stays null and does not become an empty string.
                copy.items.emplace_back(std::nullopt);
            }
        }
        return copy;
    };
    if (const auto* text = std::get_if<std::string_view>(&view)) return std::string(*text);
    if (const auto* items = std::get_if<ListView>(&view)) return list(*items);
    const ClassView& record = std::get<ClassView>(view);
    ClassValue copy;
    copy.className = record.className;
    copy.libraryName = record.libraryName;
    copy.members.reserve(record.members.size());
    for (const MemberView& member : record.members) {
        Value value = std::visit(
            [&](const auto& v) -> Value {
                using T = std::decay_t<decltype(v)>;
                // Only strings and lists borrow memory and need a copy of their own; null and the
                // integers carry over as they are.
                if constexpr (std::is_same_v<T, std::string_view>) {
                    return std::string(v);
                } else if constexpr (std::is_same_v<T, ListView>) {
                    return list(v);
                } else {
                    return v;
                }
            },
            member.value);
        copy.members.push_back(Member{std::string(member.name), std::move(value)});
    }
    return copy;
}

}  // namespace

// Inside the parentheses, options is the parameter, which hides the member of that name.
NrbfReader::NrbfReader(ReadOptions options) : options(std::move(options)) {}

Result<StreamView> NrbfReader::ReadView(std::span<const std::uint8_t> stream, pmr::memory_resource& memory) const {
    auto parsed = RecordParser(stream, options, memory).Parse();
    if (!parsed) return parsed.TakeError();
    // The parsed tables end with this call; the result has taken over the vectors its views point
    // into.
    return GraphBuilder(*parsed, options.limits).Build();
}

Result<Root> NrbfReader::Read(std::span<const std::uint8_t> stream) const {
    // Declared before view, so that it is destroyed after it: the view's vectors lie in this
    // memory. Copy has to finish before either goes.
    ReadScratch scratch;
    auto view = ReadView(stream, scratch.Memory());
    if (!view) return view.TakeError();
    return Copy(view->Root());
}

}  // namespace engine::nrbf
