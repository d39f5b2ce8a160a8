#pragma once
// Field codecs for the basic field types, used by TypeRegistry.h's TypeBuilder.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Quote.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class SceneObject;
class Transform;

namespace detail {
inline Error TypeError(const char* expected, const Json& got) {
    return MakeError(std::string("expected ") + expected + ", got " + DescribeJson(got));
}
// Numbers out of a field's range (TypeBuilder::Range), or out of every file number's.
Error RangeError(const Json& got, double low = -kMaxFileNumber, double high = kMaxFileNumber);
// Whether every number in `value` (itself, or in its arrays) lies in [low, high].
bool NumbersWithin(const Json& value, double low, double high);
// Follows a path to a scene object during the reference fix-ups.
Result<SceneObject*> ResolvePath(const Json& value, LoadContext& context);
// The path of an object, or of the object of a transform or component; null for none.
Json PathOf(const SceneObject* object);
Json PathOf(const Transform* transform);
Json PathOf(const Component* component);
// The n-th component that `matches` on the object at a path ("path", or
// {"object": path, "index": n}).
Result<Ref<Component>> ComponentAt(const Json& value, LoadContext& context, bool (*matches)(const Component&));
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static Result<void> Read(const Json& value, bool& out, LoadContext&) {
        if (!value.is_boolean()) return detail::TypeError("true or false", value);
        out = value.get<bool>();
        return {};
    }
    static Json Write(bool value) { return value; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Result<void> Read(const Json& value, T& out, LoadContext&) {
        if (!value.is_number_integer()) {
            if (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>()) {
                const double number = value.get<double>();
                // Compared as doubles: converting one out of T's range is undefined.
                if (number < static_cast<double>(std::numeric_limits<T>::min()) ||
                    number > static_cast<double>(std::numeric_limits<T>::max()))
                    return MakeError("number " + DescribeJson(value) + " is out of range");
                out = static_cast<T>(number);
                return {};
            }
            return detail::TypeError("a whole number", value);
        }
        if constexpr (std::is_signed_v<T>) {
            auto v = value.get<long long>();
            if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                v > static_cast<long long>(std::numeric_limits<T>::max()))
                return MakeError("number " + DescribeJson(value) + " is out of range");
            out = static_cast<T>(v);
        } else {
            if (value.is_number_integer() && value.get<long long>() < 0) return MakeError("expected a number 0 or more");
            if (value.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
                return MakeError("number " + DescribeJson(value) + " is out of range");
            out = static_cast<T>(value.get<unsigned long long>());
        }
        return {};
    }
    static Json Write(T value) { return value; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Result<void> Read(const Json& value, T& out, LoadContext&) {
        if (!value.is_number()) return detail::TypeError("a number", value);
        if (!IsFileNumber(value)) return detail::RangeError(value);
        out = static_cast<T>(value.get<double>());
        return {};
    }
    static Json Write(T value) { return value; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Result<void> Read(const Json& value, T& out, LoadContext&) {
        if (!value.is_number_integer()) return detail::TypeError("a whole number", value);
        if (value.get<long long>() < std::numeric_limits<int>::min() || value.get<long long>() > std::numeric_limits<int>::max())
            return MakeError("number " + DescribeJson(value) + " is out of range");
        out = static_cast<T>(value.get<int>());
        return {};
    }
    static Json Write(T value) { return static_cast<int>(value); }
};

template <>
struct FieldCodec<std::string> {
    static Result<void> Read(const Json& value, std::string& out, LoadContext&) {
        if (value.is_null()) {
            out.clear();
            return {};
        }
        if (!value.is_string()) return detail::TypeError("a string", value);
        out = value.get<std::string>();
        return {};
    }
    static Json Write(const std::string& value) { return value; }
};

namespace detail {
template <std::size_t N>
Result<void> ReadFloats(const Json& value, float (&out)[N], std::size_t minimum, const char* what) {
    if (!value.is_array() || value.size() < minimum || value.size() > N) return TypeError(what, value);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return TypeError(what, value);
        if (!IsFileNumber(value[i])) return RangeError(value[i]);
        out[i] = static_cast<float>(value[i].get<double>());
    }
    return {};
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static Result<void> Read(const Json& value, Vector2& out, LoadContext&) {
        float v[2] = {0, 0};
        TQ_TRY(detail::ReadFloats(value, v, 2, "[x, y]"));
        out = {v[0], v[1]};
        return {};
    }
    static Json Write(Vector2 value) { return Json::array({value.x, value.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static Result<void> Read(const Json& value, Vector3& out, LoadContext&) {
        float v[3] = {0, 0, 0};
        TQ_TRY(detail::ReadFloats(value, v, 2, "[x, y] or [x, y, z]"));
        out = {v[0], v[1], v[2]};
        return {};
    }
    static Json Write(Vector3 value) { return Json::array({value.x, value.y, value.z}); }
};

template <>
struct FieldCodec<Color> {
    // [r, g, b] or [r, g, b, a] with channels 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static Result<void> Read(const Json& value, Color& out, LoadContext&);
    static Json Write(Color value) { return Json::array({value.r, value.g, value.b, value.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Result<void> Read(const Json& value, std::vector<T>& out, LoadContext& context) {
        if (!value.is_array()) return detail::TypeError("an array", value);
        // Sized before reading, so fix-ups may keep the elements' addresses.
        out.clear();
        out.resize(value.size());
        std::string field = context.fieldPath;
        for (std::size_t i = 0; i < value.size(); ++i) {
            context.fieldPath = field + "[" + std::to_string(i) + "]";
            auto result = FieldCodec<T>::Read(value[i], out[i], context);
            if (!result) {
                context.fieldPath = field;
                return MakeError("[" + std::to_string(i) + "]: " + result.Message());
            }
        }
        context.fieldPath = field;
        return {};
    }
    static Json Write(const std::vector<T>& value) {
        Json array = Json::array();
        for (const T& element : value) array.push_back(FieldCodec<T>::Write(element));
        return array;
    }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
    // A path to an object of the same file, or of the objects kept across loads.
    static Result<void> Read(const Json& value, Ref<SceneObject>& out, LoadContext& context);
    static Json Write(const Ref<SceneObject>& value);
};

template <>
struct FieldCodec<Ref<Transform>> {
    static Result<void> Read(const Json& value, Ref<Transform>& out, LoadContext& context);
    static Json Write(const Ref<Transform>& value);
};

// A reference to a component: the path of its object; the first component
// of the field's type (a component class or an interface) there is taken.
// {"object": path, "index": n} picks the n-th of that type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<ComponentTarget<T>>> {
    static Result<void> Read(const Json& value, Ref<T>& out, LoadContext& context) {
        out = {};
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) return {};
        if (!value.is_string() && !value.is_object()) return detail::TypeError("an object path", value);
        context.Defer([value, &out, &context]() -> Result<void> {
            auto found = detail::ComponentAt(value, context, [](const Component& c) {
                return dynamic_cast<const T*>(&c) != nullptr;
            });
            if (!found) return found.TakeError();
            out = found->template Cast<T>();
            return {};
        });
        return {};
    }
    static Json Write(const Ref<T>& value) { return detail::PathOf(AsComponentRef(value).Get()); }
};

// Plain structs registered with TQ_REGISTER_STRUCT: an object of their fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Component, T> &&
                                      std::is_default_constructible_v<T> && std::is_same_v<decltype(T::tqStructTag), const bool>>> {
    static Result<void> Read(const Json& value, T& out, LoadContext& context) {
        const TypeInfo* type = TypeRegistry::Find<T>();
        if (!type) return MakeError("type is not registered");
        if (!value.is_object()) return detail::TypeError("an object", value);
        std::string field = context.fieldPath;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const FieldInfo* info = type->FindField(it.key());
            if (!info) return MakeError(Quote(it.key()) + ": unknown field of " + type->name);
            context.fieldPath = field + "." + it.key();
            auto result = info->read(&out, it.value(), context);
            context.fieldPath = field;
            if (!result) return MakeError(Escape(it.key()) + ": " + result.Message());
        }
        return {};
    }
    static Json Write(const T& value) {
        const TypeInfo* type = TypeRegistry::Find<T>();
        Json object = Json::object();
        if (!type) return object;
        for (const FieldInfo* info : type->AllFields()) object[info->name] = info->write(&value);
        return object;
    }
};

}  // namespace engine

// Inside a plain struct that is read from files: marks it for the struct codec.
#define TQ_STRUCT(Type)                              \
    static constexpr bool tqStructTag = true;        \
    friend void TqDescribe_##Type(::engine::TypeBuilder<Type>& type);
