#include "engine/object/DesignerEvent.h"

#include "engine/base/Log.h"
#include "engine/base/Quote.h"
#include "engine/reflect/OperationCall.h"
#include "engine/object/SceneObject.h"

namespace engine {

void InvokePersistentCall(const PersistentCall& call, const Value* eventArgument) {
    SceneObject* object = call.target.Get();
    if (!object) return;
    // Operations may be overloaded by parameter count (Switch(), Switch(bool)).
    const int arity = call.hasArgument || call.passEventArgument ? 1 : 0;
    OperationTarget target = FindOperationTarget(*object, call.componentType, call.operation, arity);
    if (!target.operation) target = FindOperationTarget(*object, call.componentType, call.operation);
    if (!target.operation) {
        Log::Error("Designer event: '" + object->Path() + "' has no " + call.componentType + " with operation '" +
                   call.operation + "'");
        return;
    }
    if (target.operation->parameters.empty()) {
        target.operation->invoke(target.instance, {});
        return;
    }
    Value argument = call.passEventArgument && eventArgument ? *eventArgument : call.argument;
    target.operation->invoke(target.instance, std::span<const Value>(&argument, 1));
}

namespace detail {

Result<void> ReadPersistentCalls(const Json& value, std::vector<PersistentCall>& calls, ValueKind eventArgument,
                                 LoadContext& context) {
    calls.clear();
    if (value.is_null()) return {};
    if (!value.is_array()) return TypeError("an array of calls", value);
    calls.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& entry = value[i];
        const std::string at = "[" + std::to_string(i) + "]: ";
        if (!entry.is_object()) return MakeError(at + "expected a call object");
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key != "target" && key != "component" && key != "operation" && key != "argument" && key != "passArgument")
                return MakeError(at + "unknown key " + Quote(key));
        }
        if (!entry.contains("target") || !entry["target"].is_string()) return MakeError(at + "'target' must be an object path");
        if (!entry.contains("operation") || !entry["operation"].is_string()) return MakeError(at + "'operation' must be a name");
        PersistentCall& call = calls[i];
        call.componentType = entry.value("component", std::string(kSceneObjectType));
        call.operation = entry["operation"].get<std::string>();
        call.passEventArgument = entry.value("passArgument", false);
        const int arity = entry.contains("argument") || call.passEventArgument ? 1 : 0;
        auto op = FindRegisteredOperation(call.componentType, call.operation, arity);
        if (!op) return MakeError(at + op.Message());
        const OperationInfo& info = **op;
        if (info.parameters.size() > 1)
            return MakeError(at + "operation '" + call.operation + "' takes " + std::to_string(info.parameters.size()) +
                             " arguments; a designer event passes at most one");
        bool hasArgument = entry.contains("argument");
        if (info.parameters.empty() && (hasArgument || call.passEventArgument))
            return MakeError(at + "wrong number of arguments: operation '" + call.operation + "' takes none");
        if (info.parameters.size() == 1) {
            if (call.passEventArgument) {
                if (eventArgument == ValueKind::None)
                    return MakeError(at + "'passArgument': this event has no argument to pass");
                if (!KindAccepts(info.parameters[0], eventArgument))
                    return MakeError(at + "operation '" + call.operation + "' takes a " +
                                     ValueKindName(info.parameters[0]) + ", the event passes a " +
                                     ValueKindName(eventArgument));
            } else if (!hasArgument) {
                return MakeError(at + "wrong number of arguments: operation '" + call.operation + "' takes a " +
                                 ValueKindName(info.parameters[0]));
            }
        }
        Json target = entry["target"];
        Json argument = hasArgument ? entry["argument"] : Json();
        ValueKind kind = info.parameters.empty() ? ValueKind::None : info.parameters[0];
        if (hasArgument && kind != ValueKind::Object && kind != ValueKind::Transform && kind != ValueKind::Component) {
            auto read = ReadArgument(argument, kind, context);
            if (!read) return MakeError(at + read.Message());
            call.argument = *read;
            call.hasArgument = true;
        }
        context.Defer([&call, target, argument, hasArgument, kind, &context, at]() -> Result<void> {
            auto object = ResolvePath(target, context);
            if (!object) return MakeError(at + object.Message());
            call.target = (*object)->SelfRef();
            if (hasArgument && (kind == ValueKind::Object || kind == ValueKind::Transform || kind == ValueKind::Component)) {
                auto read = ReadArgument(argument, kind, context);
                if (!read) return MakeError(at + read.Message());
                call.argument = *read;
                call.hasArgument = true;
            }
            return {};
        });
    }
    return {};
}

Json WritePersistentCalls(const std::vector<PersistentCall>& calls) {
    Json array = Json::array();
    for (const PersistentCall& call : calls) {
        Json entry = {{"target", PathOf(call.target.Get())}, {"component", call.componentType}, {"operation", call.operation}};
        if (call.passEventArgument) entry["passArgument"] = true;
        else if (call.hasArgument) entry["argument"] = WriteArgument(call.argument);
        array.push_back(entry);
    }
    return array;
}

}  // namespace detail

}  // namespace engine
