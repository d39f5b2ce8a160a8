#pragma once
// A dynamically typed argument or result of an operation called by name
// (designer events, stored calls, by-name messages).
#include <any>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/base/Ref.h"
#include "engine/base/Vector3.h"

namespace engine {

class Component;
class SceneObject;
class Transform;

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>, Ref<Transform>,
                           Ref<Component>, std::any>;

enum class ValueKind { None, Bool, Int, Float, String, Object, Transform, Component, Other };

const char* ValueKindName(ValueKind kind);
ValueKind KindOf(const Value& value);
// True when a value of kind `from` may be passed where `to` is expected.
bool KindAccepts(ValueKind to, ValueKind from);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// Converts between C++ types and Value.
template <class T>
struct ValueTraits {
    static constexpr ValueKind kind = ValueKind::Other;
    static Value To(const T& v) { return std::any(v); }
    static T From(const Value& v) {
        if (const std::any* a = std::get_if<std::any>(&v))
            if (const T* t = std::any_cast<T>(a)) return *t;
        if constexpr (std::is_default_constructible_v<T>) return T{};
    }
};
template <>
struct ValueTraits<void> {
    static constexpr ValueKind kind = ValueKind::None;
};
template <>
struct ValueTraits<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
    static Value To(bool v) { return v; }
    static bool From(const Value& v) {
        if (auto b = std::get_if<bool>(&v)) return *b;
        if (auto i = std::get_if<int>(&v)) return *i != 0;
        return false;
    }
};
template <>
struct ValueTraits<int> {
    static constexpr ValueKind kind = ValueKind::Int;
    static Value To(int v) { return v; }
    static int From(const Value& v) {
        if (auto i = std::get_if<int>(&v)) return *i;
        if (auto f = std::get_if<float>(&v)) return static_cast<int>(*f);
        if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
        return 0;
    }
};
template <>
struct ValueTraits<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static Value To(float v) { return v; }
    static float From(const Value& v) {
        if (auto f = std::get_if<float>(&v)) return *f;
        if (auto i = std::get_if<int>(&v)) return static_cast<float>(*i);
        return 0.0f;
    }
};
template <>
struct ValueTraits<std::string> {
    static constexpr ValueKind kind = ValueKind::String;
    static Value To(const std::string& v) { return v; }
    static std::string From(const Value& v) {
        if (auto s = std::get_if<std::string>(&v)) return *s;
        return {};
    }
};
template <>
struct ValueTraits<Ref<SceneObject>> {
    static constexpr ValueKind kind = ValueKind::Object;
    static Value To(const Ref<SceneObject>& v) { return v; }
    static Ref<SceneObject> From(const Value& v);
};
template <>
struct ValueTraits<Ref<Transform>> {
    static constexpr ValueKind kind = ValueKind::Transform;
    static Value To(const Ref<Transform>& v) { return v; }
    static Ref<Transform> From(const Value& v);
};
// What a component reference may name: a component class, or an interface
// that components implement (found among an object's components by a
// run-time cast), such as a contract between two parts of the game.
template <class T>
concept ComponentTarget = !std::is_same_v<T, SceneObject> && !std::is_same_v<T, Transform> &&
                          (std::is_base_of_v<Component, T> || std::is_polymorphic_v<T>);

// The handle of the component that a component reference names.
template <ComponentTarget T>
Ref<Component> AsComponentRef(const Ref<T>& ref) {
    if constexpr (std::is_base_of_v<Component, T>)
        return Ref<Component>(ref);
    else
        return Ref<Component>(ref.Life().lock(), dynamic_cast<Component*>(ref.Get()));
}

template <ComponentTarget T>
struct ValueTraits<Ref<T>> {
    static constexpr ValueKind kind = ValueKind::Component;
    static Value To(const Ref<T>& v) { return AsComponentRef(v); }
    static Ref<T> From(const Value& v) {
        if (auto c = std::get_if<Ref<Component>>(&v)) return c->template Cast<T>();
        return {};
    }
};
template <class T>
    requires std::is_base_of_v<Component, T>
struct ValueTraits<T*> {
    static constexpr ValueKind kind = ValueKind::Component;
    static Value To(T* v) { return v ? Value(Ref<Component>(v->template SelfRef<Component>())) : Value(Ref<Component>()); }
    static T* From(const Value& v) {
        if (auto c = std::get_if<Ref<Component>>(&v)) return dynamic_cast<T*>(c->Get());
        return nullptr;
    }
};
template <>
struct ValueTraits<SceneObject*> {
    static constexpr ValueKind kind = ValueKind::Object;
    static Value To(SceneObject* v);
    static SceneObject* From(const Value& v);
};
template <>
struct ValueTraits<Transform*> {
    static constexpr ValueKind kind = ValueKind::Transform;
    static Value To(Transform* v);
    static Transform* From(const Value& v);
};

// An operation that takes one of several kinds (an index or a name) reads the Value itself.
template <>
struct ValueTraits<Value> {
    static constexpr ValueKind kind = ValueKind::Other;
    static Value To(const Value& v) { return v; }
    static Value From(const Value& v) { return v; }
};
// Vectors arrive as [x, y] or [x, y, z] (z 0 when left out).
template <>
struct ValueTraits<Vector3> {
    static constexpr ValueKind kind = ValueKind::Other;
    static Value To(const Vector3& v) { return std::any(v); }
    static Vector3 From(const Value& v) {
        if (const std::any* a = std::get_if<std::any>(&v))
            if (const Vector3* vector = std::any_cast<Vector3>(a)) return *vector;
        return {};
    }
};

template <class T>
using ValueTraitsOf = ValueTraits<std::remove_cvref_t<T>>;

template <class T>
Value ToValue(const T& v) {
    return ValueTraitsOf<T>::To(v);
}
template <class T>
std::remove_cvref_t<T> FromValue(const Value& v) {
    return ValueTraitsOf<T>::From(v);
}

}  // namespace engine
