/*
 * Reads, writes, traces and fires the calls wired to designer events. Reading works in two steps:
 * each call is checked against the registered operation and its plain constants are stored, then a
 * deferred step resolves targets and reference arguments. Firing looks up the component and
 * operation by name each time and hands over either the stored constants or the event's own
 * argument. Writing produces the same JSON keys that reading accepts.
 */
#include "engine/object/DesignerEvent.h"

#include "engine/base/Log.h"
#include "engine/base/Quote.h"
#include "engine/object/EngineContext.h"
#include "engine/object/OperationCall.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"

namespace engine {

namespace {

// The first match wins, so a kept object hides one with the same path in a loaded scene. Without a
// current engine there is nothing to search.
SceneObject* FindOnFire(const PersistentCall& call) {
    if (!EngineContext::HasCurrent()) return nullptr;
    EngineContext& engine = EngineContext::Current();
    if (SceneObject* kept = engine.KeptScene().Find(call.targetPath)) return kept;
    for (Scene* scene : engine.LoadedScenes())
        if (SceneObject* found = scene->Find(call.targetPath)) return found;
    return nullptr;
}

}  // namespace

void InvokePersistentCall(const PersistentCall& call, const Value* eventArgument) {
    SceneObject* object = call.findOnFire ? FindOnFire(call) : call.target.Get();
    if (!object) {
        // DesignerEvent::Invoke fires copies of its calls, so the flag sits behind a shared
        // pointer: setting it here also silences the original and later firings. A direct target
        // that has gone is passed over without a message.
        if (call.findOnFire && !*call.missingReported) {
            *call.missingReported = true;
            Log::Error("Designer event: no object '" + call.targetPath + "' for " + call.componentType + "." +
                       call.operation + " when the event fired");
        }
        return;
    }
    // Operations may be overloaded by parameter count (Switch(), Switch(bool)).
    const int arity = call.passEventArgument ? 1 : static_cast<int>(call.arguments.size());
    // An overload with the exact number of arguments is preferred; failing that, the lookup goes
    // by name alone. Constants [2, true] ask for arity 2, while a call passing the event's
    // argument asks for 1.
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
    if (call.passEventArgument && eventArgument) {
        // The one-element span borrows the caller's value, which stays alive until the operation
        // returns.
        target.operation->invoke(target.instance, std::span<const Value>(eventArgument, 1));
        return;
    }
    target.operation->invoke(target.instance, call.arguments);
}

namespace detail {

namespace {
bool IsReference(ValueKind kind) {
    return kind == ValueKind::Object || kind == ValueKind::Transform || kind == ValueKind::Component;
}
}  // namespace

// Replaces `calls` with the calls in a JSON array; null gives an empty list. Errors carry the
// entry's index, so a bad second entry is reported as "[1]: ...". The caller must keep the vector
// and its elements in place until the deferred steps have run, since those write into them.
Result<void> ReadPersistentCalls(const Json& value, std::vector<PersistentCall>& calls, ValueKind eventArgument,
                                 LoadContext& context) {
    calls.clear();
    if (value.is_null()) return {};
    if (!value.is_array()) return TypeError("an array of calls", value);
    // Sized once before the loop: the deferred steps hold references to elements, which growing
    // the vector entry by entry would leave dangling.
    calls.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& entry = value[i];
        const std::string at = "[" + std::to_string(i) + "]: ";
        if (!entry.is_object()) return MakeError(at + "expected a call object");
        // A misspelt key fails the load instead of being ignored and quietly falling back to a
        // default.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key != "target" && key != "findOnFire" && key != "component" && key != "operation" &&
                key != "argument" && key != "arguments" && key != "passArgument")
                return MakeError(at + "unknown key " + Quote(key));
        }
        if (!entry.contains("target") || !entry["target"].is_string()) return MakeError(at + "'target' must be an object path");
        if (!entry.contains("operation") || !entry["operation"].is_string()) return MakeError(at + "'operation' must be a name");
        if (entry.contains("findOnFire") && !entry["findOnFire"].is_boolean())
            return MakeError(at + "'findOnFire' must be true or false");
        if (entry.contains("argument") && entry.contains("arguments"))
            return MakeError(at + "give 'argument' or 'arguments', not both");
        if (entry.contains("arguments") && !entry["arguments"].is_array())
            return MakeError(at + "'arguments' must be an array");
        PersistentCall& call = calls[i];
        call.componentType = entry.value("component", std::string(kSceneObjectType));
        call.operation = entry["operation"].get<std::string>();
        call.passEventArgument = entry.value("passArgument", false);
        call.findOnFire = entry.value("findOnFire", false);
        call.targetPath = entry["target"].get<std::string>();
        // Brings both spellings to one array, so the checks below need a single count: "argument":
        // true becomes [true], and neither key gives [], a count of 0.
        const Json arguments = entry.contains("arguments")  ? entry["arguments"]
                               : entry.contains("argument") ? Json::array({entry["argument"]})
                                                            : Json::array();
        // Operations of one name may differ in their number of parameters.
        auto op = FindRegisteredOperation(call.componentType, call.operation,
                                          call.passEventArgument ? 1 : static_cast<int>(arguments.size()));
        if (!op) return MakeError(at + op.Message());
        const OperationInfo& info = **op;
        const std::size_t wanted = info.parameters.size();
        if (call.passEventArgument) {
            if (wanted != 1)
                return MakeError(at + "'passArgument': operation '" + call.operation + "' takes " +
                                 std::to_string(wanted) + " arguments; only one can be passed on");
            if (!arguments.empty()) return MakeError(at + "'passArgument' and a constant argument: choose one");
            if (eventArgument == ValueKind::None)
                return MakeError(at + "'passArgument': this event has no argument to pass");
            // The event's argument kind is known at load, so a mismatch is reported here and not
            // when the event fires.
            if (!KindAccepts(info.parameters[0], eventArgument))
                return MakeError(at + "operation '" + call.operation + "' takes a " + ValueKindName(info.parameters[0]) +
                                 ", the event passes a " + ValueKindName(eventArgument));
        } else if (arguments.size() != wanted) {
            std::string kinds;
            for (ValueKind kind : info.parameters) kinds += (kinds.empty() ? "" : ", ") + std::string(ValueKindName(kind));
            return MakeError(at + "wrong number of arguments: operation '" + call.operation + "' takes " +
                             (wanted == 0 ? std::string("none") : std::to_string(wanted) + " (" + kinds + ")"));
        }
        if (!call.passEventArgument) {
            call.arguments.resize(wanted);
            for (std::size_t a = 0; a < wanted; ++a) {
                // The slot stays a default Value until the deferred step fills it. For an
                // operation taking an object and a number, slot 1 is set now and slot 0 later.
                if (IsReference(info.parameters[a])) continue;
                auto read = ReadArgument(arguments[a], info.parameters[a], context);
                if (!read) return MakeError(at + read.Message());
                call.arguments[a] = *read;
            }
        }
        const OperationInfo* operation = &info;
        // The closure outlives this turn of the loop, so the locals `arguments` and `at` are
        // copied, while `call` and `context` are held by reference and must still exist when it
        // runs.
        context.Defer([&call, arguments, operation, &context, at]() -> Result<void> {
            // A findOnFire target may not exist at load, so its path is left unresolved and no
            // error is raised.
            if (!call.findOnFire) {
                auto object = ResolvePath(Json(call.targetPath), context);
                if (!object) return MakeError(at + object.Message());
                call.target = (*object)->SelfRef();
            }
            if (call.passEventArgument) return {};
            for (std::size_t a = 0; a < operation->parameters.size(); ++a) {
                if (!IsReference(operation->parameters[a])) continue;
                auto read = ReadArgument(arguments[a], operation->parameters[a], context, operation->componentParameters[a]);
                if (!read) return MakeError(at + read.Message());
                call.arguments[a] = *read;
            }
            return {};
        });
    }
    return {};
}

// Returns before building any text unless the trace is on. A line reads like "[events] Door
// X.onOpened fired at frame 120: Door/Light SceneObject.SetActive(true)", with further calls after
// semicolons and "(gone)" for a destroyed target.
void TraceEventFired(const std::string& origin, const std::vector<PersistentCall>& calls) {
    if (!EngineContext::HasCurrent() || !EngineContext::Current().Trace().events) return;
    std::string line = "[events] " + origin + " fired at frame " +
                       std::to_string(EngineContext::Current().Clock().FrameCount()) + ":";
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const PersistentCall& call = calls[i];
        const SceneObject* target = call.findOnFire ? nullptr : call.target.Get();
        line += (i == 0 ? " " : "; ") + (call.findOnFire ? call.targetPath : target ? target->Path() : std::string("(gone)"));
        line += " " + call.componentType + "." + call.operation + "(";
        if (call.passEventArgument) {
            line += "the event's argument";
        } else {
            // The indent of -1 keeps each argument on the one log line, and the `replace` handler
            // substitutes invalid UTF-8, where the default handler would throw.
            for (std::size_t a = 0; a < call.arguments.size(); ++a)
                line += (a == 0 ? "" : ", ") + WriteArgument(call.arguments[a]).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        line += ")";
    }
    Log::Info(line);
}

Json WritePersistentCalls(const std::vector<PersistentCall>& calls) {
    Json array = Json::array();
    for (const PersistentCall& call : calls) {
        // A direct target is written from the object it refers to now, not from the path once
        // read; a findOnFire call has only its path.
        Json entry = {{"target", call.findOnFire ? Json(call.targetPath) : PathOf(call.target.Get())},
                      {"component", call.componentType},
                      {"operation", call.operation}};
        if (call.findOnFire) entry["findOnFire"] = true;
        if (call.passEventArgument) {
            // Takes precedence over constants, because reading rejects an entry that has both.
            entry["passArgument"] = true;
        } else if (call.arguments.size() == 1) {
            // One constant goes under "argument", two or more under "arguments", and none writes
            // neither key, so reading back finds the same count.
            entry["argument"] = WriteArgument(call.arguments[0]);
        } else if (!call.arguments.empty()) {
            Json written = Json::array();
            for (const Value& argument : call.arguments) written.push_back(WriteArgument(argument));
            entry["arguments"] = written;
        }
        array.push_back(entry);
    }
    return array;
}

}  // namespace detail

}  // namespace engine
