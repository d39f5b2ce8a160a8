#pragma once
// A designer event: the calls a level designer wired in the scene file, in
// order, then the listeners code added at run time. A persistent call gives
// its operation constants (up to four), or passes the event's own argument
// on to an operation of one parameter. A target found when the event fires
// (findOnFire) may be an object kept across loads or made on demand after
// the scene was loaded.
//
//   "onOpened": [
//     {"target": "Door/Light", "component": "SceneObject", "operation": "SetActive", "argument": true},
//     {"target": "Door", "component": "Animator", "operation": "SetTrigger", "argument": "Open"},
//     {"target": "Player", "component": "PlayerAnimationController", "operation": "ChangeToPhase",
//      "arguments": [2, true]},
//     {"target": "GameMusicController", "findOnFire": true, "component": "GameMusicController",
//      "operation": "SetVolume", "argument": 0.5}
//   ]
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace engine {

class SceneObject;

struct PersistentCall {
    Ref<SceneObject> target;
    // With findOnFire: the target's path, looked up among the kept objects
    // (then the loaded scenes) each time the event fires.
    std::string targetPath;
    bool findOnFire = false;
    std::string componentType;
    std::string operation;
    std::vector<Value> arguments;
    bool passEventArgument = false;
    // Shared by the copies of the call, so a missing target is logged once.
    std::shared_ptr<bool> missingReported = std::make_shared<bool>(false);
};

// Calls one persistent call; `eventArgument` is the event's own, if any.
// A destroyed target is skipped; a target without the component is logged.
void InvokePersistentCall(const PersistentCall& call, const Value* eventArgument);

namespace detail {
// The engine's `events` trace: one line per event fired, with the calls it makes.
void TraceEventFired(const std::string& origin, const std::vector<PersistentCall>& calls);
}  // namespace detail

template <class... Args>
class DesignerEvent {
    static_assert(sizeof...(Args) <= 1, "designer events pass at most one argument");

public:
    using Id = typename CallbackList<Args...>::Id;

    void Invoke(Args... args) {
        // Calls may destroy this event's owner: work on copies.
        std::vector<PersistentCall> snapshot = calls;
        const CallbackList<Args...> listenersSnapshot = listeners;
        if (!snapshot.empty()) detail::TraceEventFired(origin, snapshot);
        if constexpr (sizeof...(Args) == 0) {
            for (const PersistentCall& call : snapshot) InvokePersistentCall(call, nullptr);
        } else {
            Value argument = ToValue(args...);
            for (const PersistentCall& call : snapshot) InvokePersistentCall(call, &argument);
        }
        listenersSnapshot.Invoke(args...);
    }
    Id AddListener(std::function<void(Args...)> listener) { return listeners.Add(std::move(listener)); }
    void RemoveListener(Id id) { listeners.Remove(id); }
    // Removes the listeners added by code; the calls from the file stay.
    void RemoveAllListeners() { listeners.Clear(); }
    std::size_t ListenerCount() const { return listeners.Count(); }

    std::vector<PersistentCall> calls;
    // Where the calls were read: "Door InteractableWithRequiredPosition.onInteractedSuccess".
    std::string origin;

private:
    CallbackList<Args...> listeners;
};

namespace detail {
// Reads the calls of a designer event; argumentKind is the event's own
// argument kind (None for an event without one).
Result<void> ReadPersistentCalls(const Json& value, std::vector<PersistentCall>& calls, ValueKind eventArgument,
                                 LoadContext& context);
Json WritePersistentCalls(const std::vector<PersistentCall>& calls);
}  // namespace detail

template <class... Args>
struct FieldCodec<DesignerEvent<Args...>> {
    static Result<void> Read(const Json& value, DesignerEvent<Args...>& out, LoadContext& context) {
        ValueKind kind = ValueKind::None;
        if constexpr (sizeof...(Args) == 1) kind = (ValueTraitsOf<Args>::kind, ...);
        out.origin = context.objectPath + " " + context.componentType + "." + context.fieldPath;
        return detail::ReadPersistentCalls(value, out.calls, kind, context);
    }
    static Json Write(const DesignerEvent<Args...>& value) { return detail::WritePersistentCalls(value.calls); }
};

}  // namespace engine
