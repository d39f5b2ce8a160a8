#include "engine/nrbf/NrbfReader.h"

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

// Second pass: checks that every reference resolves, then maps the objects
// reachable from the root onto the value model.
class GraphBuilder {
public:
    GraphBuilder(const ParsedStream& stream, const ReaderLimits& limits) : stream(stream), limits(limits) {}

    Result<Root> Build() {
        TQ_TRY(CheckReferences());
        const ParsedObject* root = Find(stream.rootId);
        if (root == nullptr) {
            return At(1, "the root object " + std::to_string(stream.rootId) + " is not defined by any record");
        }
        switch (root->kind) {
            case ParsedObject::Kind::String: {
                auto text = Text(*root);
                if (!text) return text.TakeError();
                return Root{std::move(*text)};
            }
            case ParsedObject::Kind::Array:
                return At(root->offset, "the root object is a bare array; expected a class, a list or a string");
            case ParsedObject::Kind::Class:
                break;
        }
        if (IsStringListClass(root->classInfo->name)) {
            auto list = ListOf(*root);
            if (!list) return list.TakeError();
            return Root{std::move(*list)};
        }
        auto value = ClassOf(*root);
        if (!value) return value.TakeError();
        return Root{std::move(*value)};
    }

private:
    const ParsedObject* Find(std::int64_t id) const { return stream.Find(id); }

    // All references, also those of objects the root does not reach: a
    // dangling one means the stream is broken, wherever it is.
    Result<void> CheckReferences() const {
        for (const ParsedObject& object : stream.objects) {
            for (const RawValue& value : object.values) {
                if (value.kind != RawValue::Kind::Reference) continue;
                const ParsedObject* target = Find(value.number);
                if (target == nullptr) {
                    return At(object.offset, ObjectLabel(object) + " refers to object " +
                                                 std::to_string(value.number) + ", which no record defines");
                }
                if (object.kind == ParsedObject::Kind::Array && target->kind != ParsedObject::Kind::String) {
                    return At(object.offset, "string array " + std::to_string(object.id) + " holds object " +
                                                 std::to_string(target->id) + ", which is not a string");
                }
            }
        }
        return {};
    }

    Result<ClassValue> ClassOf(const ParsedObject& object) {
        const ClassInfo& info = *object.classInfo;
        ClassValue result;
        result.className = info.name;
        if (!info.system) result.libraryName = stream.libraries.at(info.libraryId);
        result.members.reserve(object.values.size());
        for (std::size_t i = 0; i < object.values.size(); ++i) {
            auto value = ValueOf(object, i);
            if (!value) return value.TakeError();
            result.members.push_back(Member{info.memberNames[i], std::move(*value)});
        }
        return result;
    }

    Result<Value> ValueOf(const ParsedObject& owner, std::size_t member) {
        const RawValue& raw = owner.values[member];
        switch (raw.kind) {
            case RawValue::Kind::Null: return Value{Null{}};
            case RawValue::Kind::Int32: return Value{static_cast<std::int32_t>(raw.number)};
            case RawValue::Kind::Int64: return Value{raw.number};
            case RawValue::Kind::Reference: break;
        }
        const ParsedObject& target = *Find(raw.number);
        auto label = [&] {
            return "member " + Quote(owner.classInfo->memberNames[member]) + " of class " + Quote(owner.classInfo->name);
        };
        switch (target.kind) {
            case ParsedObject::Kind::String: {
                auto text = Text(target);
                if (!text) return text.TakeError();
                return Value{std::move(*text)};
            }
            case ParsedObject::Kind::Array:
                return At(owner.offset, label() + " holds a bare array; expected a string or a list");
            case ParsedObject::Kind::Class:
                break;
        }
        if (!IsStringListClass(target.classInfo->name)) {
            return At(owner.offset, label() + " holds an object of class " + Quote(target.classInfo->name) +
                                        "; expected a string or a list");
        }
        auto list = ListOf(target);
        if (!list) return list.TakeError();
        return Value{std::move(*list)};
    }

    Result<StringList> ListOf(const ParsedObject& list) {
        const RawValue* items = nullptr;
        const RawValue* size = nullptr;
        const std::vector<std::string>& names = list.classInfo->memberNames;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (items == nullptr && names[i] == kListItems) items = &list.values[i];
            if (size == nullptr && names[i] == kListSize) size = &list.values[i];
        }
        auto label = [&] { return "list " + ObjectLabel(list); };
        if (items == nullptr || size == nullptr) {
            return At(list.offset, label() + " lacks its _items or _size member");
        }
        if (size->kind != RawValue::Kind::Int32 || size->number < 0) {
            return At(list.offset, label() + " has no valid Int32 _size");
        }
        const auto count = static_cast<std::size_t>(size->number);
        StringList result;
        if (items->kind == RawValue::Kind::Null) {
            if (count == 0) return result;
            return At(list.offset, label() + " has _size " + std::to_string(count) + " but no array");
        }
        const ParsedObject* array = items->kind == RawValue::Kind::Reference ? Find(items->number) : nullptr;
        if (array == nullptr || array->kind != ParsedObject::Kind::Array) {
            return At(list.offset, label() + ": _items is not a string array");
        }
        if (count > array->values.size()) {
            return At(list.offset, label() + " has _size " + std::to_string(count) + " but its array holds only " +
                                       std::to_string(array->values.size()) + " elements");
        }
        if (count > limits.maxArrayElements - listElements) {
            return At(list.offset, "the lists take more than " + std::to_string(limits.maxArrayElements) +
                                       " elements in all");
        }
        listElements += count;
        result.items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const RawValue& element = array->values[i];
            if (element.kind == RawValue::Kind::Null) {
                result.items.emplace_back(std::nullopt);
                continue;
            }
            const ParsedObject& string = *Find(element.number);  // a string, as CheckReferences saw
            if (!CountText(string)) return TextLimitError(string);
            result.items.emplace_back(std::in_place, string.text);
        }
        return result;
    }

    // A copy of a string object's text for the result.
    Result<std::string> Text(const ParsedObject& string) {
        if (!CountText(string)) return TextLimitError(string);
        return std::string(string.text);
    }

    // Whether the result may take the string's text once more; counts it if so.
    bool CountText(const ParsedObject& string) {
        if (string.text.size() > limits.maxTextBytes - textBytes) return false;
        textBytes += string.text.size();
        return true;
    }

    Error TextLimitError(const ParsedObject& string) const {
        return At(string.offset, "the strings take more than " + std::to_string(limits.maxTextBytes) + " bytes in all");
    }

    const ParsedStream& stream;
    const ReaderLimits& limits;
    std::size_t listElements = 0;
    std::size_t textBytes = 0;
};

}  // namespace

NrbfReader::NrbfReader(ReadOptions options) : options(std::move(options)) {}

Result<Root> NrbfReader::Read(std::span<const std::uint8_t> stream) const {
    auto parsed = RecordParser(stream, options).Parse();
    if (!parsed) return parsed.TakeError();
    return GraphBuilder(*parsed, options.limits).Build();
}

}  // namespace engine::nrbf
