#pragma once
// The descriptions reflection keeps of each registered type: fields,
// readable properties and designer-callable operations, found by name.
// Types register through TypeRegistry.h; include that to register one.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/Result.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Value.h"

namespace engine {

class Component;
class EngineContext;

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

// What a component-typed parameter takes: components of its type.
struct ComponentParameter {
    std::type_index type = typeid(void);
    // None: any component (and parameters that are not components).
    bool (*accepts)(const Component&) = nullptr;
};

struct OperationInfo {
    std::string name;
    std::vector<ValueKind> parameters;
    // One per parameter.
    std::vector<ComponentParameter> componentParameters;
    // One per parameter: its C++ type, for tools that check what a constant
    // names (a template, an asset) before the call is made.
    std::vector<std::type_index> parameterTypes;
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
    std::function<Result<std::shared_ptr<void>>(const std::string& name, EngineContext& engine)> loadAsset;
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

    // Used by the registration macros, and by tests inside a Scope.
    static TypeInfo& Add(std::string name, TypeKind kind, std::type_index type, std::type_index base);

    // Types added while a scope lives are removed when it ends, so that a
    // test may register a type of its own for one case and again in the
    // next. Scopes nest and end in reverse order; what registered at start-up
    // stays. Nothing may hold a removed type's TypeInfo (engines made in the
    // scope end first).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::size_t mark;
    };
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
