/*
 * Turns a call described in JSON into one that can be made later by name, and back. Reading takes
 * two steps: the shape and names are checked at once, while the target, the operation and the
 * argument types wait for a deferred step, since they depend on other objects. Invoking looks the
 * operation up again by name and argument count, so no component pointer is kept between calls.
 */
#include "engine/object/StoredCall.h"

#include "engine/base/Quote.h"
#include "engine/base/Log.h"
#include "engine/object/OperationCall.h"
#include "engine/object/SceneObject.h"

namespace engine {

Value StoredCall::Invoke() const {
    SceneObject* object = target.Get();
    if (!object) {
        Log::Error("Stored call '" + operation + "': the target is gone");
        return {};
    }
    // The argument count is part of the lookup: with arguments [1.5] only an operation taking one
    // parameter matches.
    OperationTarget found = FindOperationTarget(*object, component, operation, static_cast<int>(arguments.size()));
    if (!found.operation) {
        Log::Error("Stored call: '" + object->Path() + "' has no operation '" + operation + "' with " +
                   std::to_string(arguments.size()) + " arguments");
        return {};
    }
    return found.operation->invoke(found.instance, arguments);
}

Result<void> FieldCodec<StoredCall>::Read(const Json& value, StoredCall& out, LoadContext& context) {
    out = {};
    if (!value.is_object()) return detail::TypeError("a call object", value);
    // A misspelt optional key, such as "argument", fails here instead of passing as a call without
    // arguments.
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "arguments")
            return MakeError("unknown key " + Quote(it.key()));
    if (!value.contains("target") || !value["target"].is_string()) return MakeError("'target' must be an object path");
    if (!value.contains("operation") || !value["operation"].is_string()) return MakeError("'operation' must be a name");
    Json arguments = value.value("arguments", Json::array());
    if (!arguments.is_array()) return MakeError("'arguments' must be an array");
    if (arguments.size() > 4) return MakeError("a stored call takes at most four arguments");
    // Checked before the read below, which converts to a string and would throw on another type.
    if (value.contains("component") && !value["component"].is_string())
        return MakeError("'component' must be a component type name");
    out.component = value.value("component", std::string());
    out.operation = value["operation"].get<std::string>();
    Json target = value["target"];
    // Holds `out` and `context` by reference, so both must stay in place until the deferred step
    // runs; the JSON parts are copied and may go sooner.
    context.Defer([&out, target, arguments, &context]() -> Result<void> {
        auto object = detail::ResolvePath(target, context);
        if (!object) return object.TakeError();
        int arity = static_cast<int>(arguments.size());
        OperationTarget found = FindOperationTarget(**object, out.component, out.operation, arity);
        if (!found.operation)
            return MakeError("object " + Quote(target.get<std::string>()) + " has no " +
                             (out.component.empty() ? std::string() : Quote(out.component) + " ") + "operation " +
                             Quote(out.operation) + " with " + std::to_string(arity) + " arguments");
        out.target = (*object)->SelfRef();
        out.arguments.clear();
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            // The lookup matched on `arity`, so each index has a parameter, whose type decides how
            // the JSON is read.
            auto argument = ReadArgument(arguments[i], found.operation->parameters[i], context,
                                         found.operation->componentParameters[i]);
            if (!argument) return MakeError("arguments[" + std::to_string(i) + "]: " + argument.Message());
            out.arguments.push_back(*argument);
        }
        return {};
    });
    return {};
}

Json FieldCodec<StoredCall>::Write(const StoredCall& value) {
    Json arguments = Json::array();
    for (const Value& argument : value.arguments) arguments.push_back(WriteArgument(argument));
    Json call = {{"target", detail::PathOf(value.target.Get())}, {"operation", value.operation}, {"arguments", arguments}};
    // Left out when empty, which Read takes as no component named.
    if (!value.component.empty()) call["component"] = value.component;
    return call;
}

}  // namespace engine
