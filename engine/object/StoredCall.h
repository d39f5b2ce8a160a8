#pragma once
// A stored call: a target object, an operation name and up to four constant
// arguments, invoked by name and returning the operation's result.
//   {"target": "Cutscene/Door", "operation": "Open", "arguments": [1.5]}
// "component" (optional) names the component type when two components of
// the target have an operation of the same name.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace engine {

class SceneObject;

struct StoredCall {
    Ref<SceneObject> target;
    std::string operation;
    std::vector<Value> arguments;
    std::string component = {};  // empty: the first component that has the operation

    // The result of the first component of the target (of `component`, when
    // set) that has the operation with this many arguments; none (and an
    // error line) when the target is gone or has no such operation.
    Value Invoke() const;
};

template <>
struct FieldCodec<StoredCall> {
    static Result<void> Read(const Json& value, StoredCall& out, LoadContext& context);
    static Json Write(const StoredCall& value);
};

}  // namespace engine
