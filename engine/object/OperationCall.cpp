/*
 * Turns the names and JSON constants of a stored call into something that can be invoked.
 * FindOperationTarget searches a concrete object and returns the instance together with the
 * operation, while FindRegisteredOperation asks the type registry alone and needs no object.
 * ReadArgument converts one JSON constant to the kind a parameter wants, and WriteArgument goes
 * the other way. References travel as object paths, so reading them needs a context whose objects
 * already exist.
 */
#include "engine/object/OperationCall.h"

#include <algorithm>
#include <limits>

#include "engine/base/JsonFile.h"
#include "engine/base/Quote.h"
#include "engine/base/Vector3.h"
#include "engine/object/SceneObject.h"

namespace engine {

OperationTarget FindOperationTarget(SceneObject& object, const std::string& componentType,
                                    const std::string& operation, int arity) {
    // The object's own operations are looked up without a glance at its components. A miss gives
    // an empty target, whose null `operation` tells the caller that nothing was found.
    if (componentType == kSceneObjectType) {
        const TypeInfo* type = TypeRegistry::Find(kSceneObjectType);
        const OperationInfo* op = type ? type->FindOperation(operation, arity) : nullptr;
        if (op) return {&object, op, kSceneObjectType};
        return {};
    }
    const TypeInfo* wanted = componentType.empty() ? nullptr : TypeRegistry::Find(componentType);
    // A named but unregistered type must end here: a null `wanted` means any type further down.
    if (!componentType.empty() && !wanted) return {};
    for (const auto& component : object.Components()) {
        if (component->IsDestroyPending()) continue;
        const TypeInfo* type = component->Type();
        // Components of a derived type count as the wanted type. One that lacks the operation does
        // not end the search; the next match is tried.
        if (!type || (wanted && !type->IsA(*wanted))) continue;
        const OperationInfo* op = type->FindOperation(operation, arity);
        // The instance travels as void*, so it has to be a Component pointer exactly, the same
        // pointer type SceneObject::CallOperation passes to invoke.
        if (op) return {static_cast<Component*>(component.get()), op, type->name};
    }
    // Without a type name the object itself comes last, so a component's own operation of that
    // name and arity wins over SetActive, Destroy or Log.
    if (componentType.empty()) {
        const TypeInfo* type = TypeRegistry::Find(kSceneObjectType);
        const OperationInfo* op = type ? type->FindOperation(operation, arity) : nullptr;
        if (op) return {&object, op, kSceneObjectType};
    }
    return {};
}

Result<const OperationInfo*> FindRegisteredOperation(const std::string& componentType, const std::string& operation,
                                                     int arity) {
    const TypeInfo* type = TypeRegistry::Find(componentType);
    if (!type) return MakeError("unknown component type '" + componentType + "'");
    const OperationInfo* op = type->FindOperation(operation, arity);
    // Asking for SetActive with two parameters still returns the one-parameter operation. Success
    // therefore does not prove that the arity fits; the caller has to compare the parameters.
    if (!op && arity >= 0) op = type->FindOperation(operation);
    if (!op) return MakeError("unknown operation '" + operation + "' of " + componentType);
    return op;
}

Result<Value> ReadArgument(const Json& value, ValueKind kind, LoadContext& context, const ComponentParameter& component) {
    auto expect = [&](const char* what) -> Result<Value> {
        return MakeError(std::string("argument: expected ") + what + ", got " + DescribeJson(value));
    };
    switch (kind) {
        case ValueKind::Bool:
            if (!value.is_boolean()) return expect("true or false");
            return Value(value.get<bool>());
        case ValueKind::Int:
            // A number written as 1.0 is refused, because the parser keeps it as a floating-point
            // value.
            if (!value.is_number_integer() || value.get<long long>() < std::numeric_limits<int>::min() ||
                value.get<long long>() > std::numeric_limits<int>::max())
                return expect("a whole number that fits an int");
            return Value(static_cast<int>(value.get<long long>()));
        case ValueKind::Float:
            if (!IsFileNumber(value)) return expect("a number from -1000000 to 1000000");
            return Value(static_cast<float>(value.get<double>()));
        case ValueKind::String:
            if (!value.is_string()) return expect("a string");
            return Value(value.get<std::string>());
        case ValueKind::Object:
        case ValueKind::Transform:
        case ValueKind::Component: {
            // Null is a legal reference argument and becomes a Value that holds nothing.
            if (value.is_null()) return Value(std::monostate{});
            if (!value.is_string()) return expect("an object path");
            // The path is resolved at once, not deferred as in the field codecs.
            SceneObject* object = context.ResolveObject(value.get<std::string>());
            if (!object) return MakeError("reference to nothing: no object " + Quote(value.get<std::string>()));
            if (kind == ValueKind::Object) return Value(object->SelfRef());
            if (kind == ValueKind::Transform) return Value(object->TransformRef());
            // The first accepted component that is not pending destruction wins; a parameter
            // without an `accepts` test takes the first of any type.
            for (const auto& candidate : object->Components())
                if (!candidate->IsDestroyPending() && (!component.accepts || component.accepts(*candidate)))
                    return Value(candidate->SelfRef());
            const TypeInfo* wanted = component.accepts ? TypeRegistry::Find(component.type) : nullptr;
            return MakeError("object '" + object->Path() + "' has no " +
                             (wanted ? wanted->name : std::string(component.accepts ? "component of the parameter's type" : "component")));
        }
        case ValueKind::None:
        case ValueKind::Other:
            break;
    }
    // Other parameter types take what the JSON holds; [x, y] or [x, y, z] is a vector.
    if (value.is_array() && (value.size() == 2 || value.size() == 3) &&
        std::all_of(value.begin(), value.end(), [](const Json& n) { return n.is_number(); }))
        return Value(std::any(Vector3{value[0].get<float>(), value[1].get<float>(),
                                      value.size() == 3 ? value[2].get<float>() : 0.0f}));
    if (value.is_boolean()) return Value(value.get<bool>());
    // Whole numbers are tried before floats, so 2000000 stays an int although it lies outside the
    // range for floats, while 2000000.5 matches no branch and ends in the error.
    if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
        value.get<long long>() <= std::numeric_limits<int>::max())
        return Value(static_cast<int>(value.get<long long>()));
    if (IsFileNumber(value)) return Value(static_cast<float>(value.get<double>()));
    if (value.is_string()) return Value(value.get<std::string>());
    if (value.is_null()) return Value(std::monostate{});
    return expect("a bool, number or string");
}

// A component reference is written as its object's path alone, so reading it back picks the first
// component the parameter accepts. Kinds without a case here become null.
Json WriteArgument(const Value& value) {
    switch (KindOf(value)) {
        case ValueKind::Bool: return std::get<bool>(value);
        case ValueKind::Int: return std::get<int>(value);
        case ValueKind::Float: return std::get<float>(value);
        case ValueKind::String: return std::get<std::string>(value);
        case ValueKind::Object: return detail::PathOf(std::get<Ref<SceneObject>>(value).Get());
        case ValueKind::Transform: return detail::PathOf(std::get<Ref<Transform>>(value).Get());
        case ValueKind::Component: return detail::PathOf(std::get<Ref<Component>>(value).Get());
        default: return Json();
    }
}

}  // namespace engine
