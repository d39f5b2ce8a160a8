#pragma once
// Shared by designer events and stored calls: finding an operation by name on
// a scene object, and reading its constant arguments from a file.
#include <string>
#include <vector>

#include "engine/reflect/LoadContext.h"
#include "engine/base/Result.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace engine {

class SceneObject;

// The pseudo type name that addresses the scene object itself
// (SetActive, Destroy, Log).
inline constexpr const char* kSceneObjectType = "SceneObject";

struct OperationTarget {
    void* instance = nullptr;  // as TypeBuilder expects it
    const OperationInfo* operation = nullptr;
    std::string typeName;
};

// On `object`: the operation of the given component type (kSceneObjectType for
// the object itself), or of the first component that has one of that name
// when `componentType` is empty. `arity` < 0 accepts any parameter count.
OperationTarget FindOperationTarget(SceneObject& object, const std::string& componentType,
                                    const std::string& operation, int arity = -1);

// The registered type that `componentType` names and that has `operation`:
// the overload taking `arity` parameters when there is one, else the first
// of that name (so the caller can say what the call gets wrong).
Result<const OperationInfo*> FindRegisteredOperation(const std::string& componentType, const std::string& operation,
                                                     int arity = -1);

// A constant argument of the given kind; paths resolve through `context`,
// so call it from a reference fix-up. A component argument is the first
// component of the object that `component` accepts.
Result<Value> ReadArgument(const Json& value, ValueKind kind, LoadContext& context,
                           const ComponentParameter& component = {});
Json WriteArgument(const Value& value);

}  // namespace engine
