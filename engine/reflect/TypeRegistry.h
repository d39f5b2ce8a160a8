#pragma once
// Reflection: each component, struct and asset class registers, next to its
// own code, its type name, base, editor fields, readable properties and
// designer-callable operations. Scene files, designer events, stored calls
// and the state dump work through these names.
//
//   // Door.h, inside the class:   TQ_REFLECT(Door)
//   // Door.cpp:
//   TQ_REGISTER_COMPONENT(Door, engine::Component) {
//       type.Field("openTime", &Door::openTime);
//       type.Operation("Open", &Door::Open);
//       type.Property("IsOpen", &Door::IsOpen);
//   }
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/object/Component.h"
#include "engine/reflect/LoadContext.h"
#include "engine/base/Result.h"
#include "engine/reflect/Value.h"

namespace engine {

using Json = nlohmann::json;

enum class TypeKind { Component, Struct, Asset };

struct FieldInfo {
    std::string name;
    // `instance` is a Component* for component types, the object itself otherwise.
    std::function<Result<void>(void* instance, const Json& value, LoadContext& context)> read;
    std::function<Json(const void* instance)> write;
};

struct PropertyInfo {
    std::string name;
    std::function<Json(const void* instance)> read;
};

struct OperationInfo {
    std::string name;
    std::vector<ValueKind> parameters;
    ValueKind result = ValueKind::None;
    std::function<Value(void* instance, std::span<const Value> arguments)> invoke;
};

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Component;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<PropertyInfo> properties;
    std::vector<OperationInfo> operations;
    // Components: makes a new one (none for an abstract class).
    std::function<std::unique_ptr<Component>()> createComponent;
    // Assets: the folder under the data folder, and how a file becomes one.
    std::string assetFolder;
    std::function<Result<std::shared_ptr<void>>(const std::string& name, Engine& engine)> loadAsset;
    // Structs and assets read from JSON: makes a default instance.
    std::function<std::shared_ptr<void>()> createInstance;

    const TypeInfo* Base() const;
    // Searches this type, then its bases.
    const FieldInfo* FindField(const std::string& fieldName) const;
    const OperationInfo* FindOperation(const std::string& operationName) const;
    // The overload of that name taking `arity` parameters (any when < 0).
    const OperationInfo* FindOperation(const std::string& operationName, int arity) const;
    // Fields of the bases first, then this type's.
    std::vector<const FieldInfo*> AllFields() const;
    std::vector<const PropertyInfo*> AllProperties() const;
    bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    static std::vector<const TypeInfo*> All();

    // Used by the registration macros.
    static TypeInfo& Add(std::string name, TypeKind kind, std::type_index type, std::type_index base);
};

// Reads one value of type T from JSON and writes it back for the state dump.
// Specialised below for the basic types and in the headers of the engine's
// field types (designer events, stored calls, assets, templates).
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
class TypeBuilder;

namespace detail {
template <class T>
T* Self(void* instance) {
    if constexpr (std::is_base_of_v<Component, T>)
        return dynamic_cast<T*>(static_cast<Component*>(instance));
    else
        return static_cast<T*>(instance);
}
template <class T>
const T* Self(const void* instance) {
    return Self<T>(const_cast<void*>(instance));
}
}  // namespace detail

}  // namespace engine

#include "engine/reflect/FieldCodec.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    template <class F, class C>
    TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info.fields.push_back(FieldInfo{
            name,
            [member](void* instance, const Json& value, LoadContext& context) -> Result<void> {
                T* self = detail::Self<T>(instance);
                return FieldCodec<F>::Read(value, self->*member, context);
            },
            [member](const void* instance) -> Json {
                const T* self = detail::Self<T>(instance);
                return FieldCodec<F>::Write(self->*member);
            }});
        return *this;
    }

    template <class R, class C, class... A>
    TypeBuilder& Operation(const char* name, R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        AddOperation<R, A...>(name, [method](T& self, auto&&... args) -> R { return (self.*method)(args...); });
        return *this;
    }
    template <class R, class C, class... A>
    TypeBuilder& Operation(const char* name, R (C::*method)(A...) const) {
        static_assert(std::is_base_of_v<C, T>);
        AddOperation<R, A...>(name, [method](T& self, auto&&... args) -> R { return (self.*method)(args...); });
        return *this;
    }
    // An operation written as a function of the instance and its arguments.
    template <class R, class... A>
    TypeBuilder& Operation(const char* name, R (*function)(T&, A...)) {
        AddOperation<R, A...>(name, [function](T& self, auto&&... args) -> R { return function(self, args...); });
        return *this;
    }

    template <class R, class C>
    TypeBuilder& Property(const char* name, R (C::*getter)() const) {
        static_assert(std::is_base_of_v<C, T>);
        info.properties.push_back(PropertyInfo{name, [getter](const void* instance) -> Json {
                                                   const T* self = detail::Self<T>(instance);
                                                   return FieldCodec<std::remove_cvref_t<R>>::Write((self->*getter)());
                                               }});
        return *this;
    }

    // The numbers of the field added last (the number itself, or each number
    // of a vector or a list) must lie from `low` to `high`; a file giving
    // others gets an error naming the field.
    TypeBuilder& Range(double low, double high) {
        FieldInfo& field = info.fields.back();
        field.read = [inner = std::move(field.read), low, high](void* instance, const Json& value,
                                                                LoadContext& context) -> Result<void> {
            if (!detail::NumbersWithin(value, low, high)) return detail::RangeError(value, low, high);
            return inner(instance, value, context);
        };
        return *this;
    }

    TypeInfo& Info() { return info; }

    // Assets: replaces the default JSON reader with a loader of its own.
    TypeBuilder& Loader(std::function<Result<std::shared_ptr<void>>(const std::string&, Engine&)> loader) {
        info.loadAsset = std::move(loader);
        return *this;
    }

private:
    template <class R, class... A, class Call>
    void AddOperation(const char* name, Call call) {
        static_assert(sizeof...(A) <= 4, "designer-callable operations take at most four arguments");
        OperationInfo op;
        op.name = name;
        op.parameters = {ValueTraitsOf<A>::kind...};
        op.result = ValueTraitsOf<R>::kind;
        op.invoke = [call](void* instance, std::span<const Value> arguments) -> Value {
            T* self = detail::Self<T>(instance);
            if (!self || arguments.size() != sizeof...(A)) return {};
            return Invoke<R, A...>(call, *self, arguments, std::index_sequence_for<A...>{});
        };
        info.operations.push_back(std::move(op));
    }
    template <class R, class... A, class Call, std::size_t... I>
    static Value Invoke(Call& call, T& self, std::span<const Value> arguments, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            call(self, FromValue<A>(arguments[I])...);
            return {};
        } else {
            return ToValue(call(self, FromValue<A>(arguments[I])...));
        }
    }

    TypeInfo& info;
};

namespace detail {
template <class T, class Base>
bool RegisterType(const char* name, TypeKind kind, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeRegistry::Add(name, kind, typeid(T), typeid(Base));
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> && !std::is_same_v<T, Component>)
            info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    } else if constexpr (std::is_default_constructible_v<T>) {
        info.createInstance = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    TypeBuilder<T> builder(info);
    describe(builder);
    return true;
}
}  // namespace detail

}  // namespace engine

// Inside a class: lets its registration read private fields.
#define TQ_REFLECT(Type) friend void TqDescribe_##Type(::engine::TypeBuilder<Type>& type);

#define TQ_REGISTER_AS(Ident, Type, Base, Name, Kind)                                                      \
    void TqDescribe_##Ident(::engine::TypeBuilder<Type>& type);                                              \
    [[maybe_unused]] static const bool tqRegistered_##Ident =                                                \
        ::engine::detail::RegisterType<Type, Base>(Name, ::engine::TypeKind::Kind, &TqDescribe_##Ident);     \
    void TqDescribe_##Ident([[maybe_unused]] ::engine::TypeBuilder<Type>& type)

#define TQ_REGISTER_COMPONENT(Type, Base) TQ_REGISTER_AS(Type, Type, Base, #Type, Component)
#define TQ_REGISTER_STRUCT(Type) TQ_REGISTER_AS(Type, Type, void, #Type, Struct)
