/*
 * Looks through the live components of a loaded scene for calls whose targets or constant names
 * would fail to resolve in play, and for command sequences that start themselves again. One pass
 * writes each component's fields back to JSON and checks every call object found there. A second
 * pass builds a graph of which sequence starts which from the CommandSequence components
 * themselves and follows it for cycles. Both passes resolve late-bound targets through the same
 * lookup, scene first and kept scene second, and append to the caller's list of findings, so
 * nothing is returned and problems never stop the check.
 */
#include "app/StepCheck.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "commands/CommandSequence.h"
#include "commands/ICommandCondition.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Quote.h"
#include "engine/content/Asset.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/object/EngineContext.h"
#include "engine/object/OperationCall.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "game/ItemData.h"

using namespace engine;

namespace {

// Depth first, an object's own components before those of its children, so findings come out in
// hierarchy order. The pointers are borrowed from the objects and hold only while the scene keeps
// them.
void CollectComponents(SceneObject& object, std::vector<Component*>& out) {
    for (const auto& component : object.Components()) out.push_back(component.get());
    for (const auto& child : object.Children()) CollectComponents(*child, out);
}

std::vector<Component*> ComponentsOf(const Scene& scene) {
    std::vector<Component*> found;
    for (const auto& root : scene.Roots()) CollectComponents(*root, found);
    return found;
}

// What a constant argument names, by the parameter's type or, for operations
// that take an item's name as a string, by the operation.
enum class Names { Nothing, Template, AudioClip, Item };

// The declared parameter type decides first, whether it is the plain type or its LoadedByName
// form. The table is consulted after that, and only for argument 0, because those operations take
// the item's name as a string whose type says nothing about items. Argument 1 of Inventory
// AddItem, for example, gives Nothing unless its type is listed above.
Names NamedBy(const std::string& typeName, const OperationInfo& operation, std::size_t index) {
    if (index < operation.parameterTypes.size()) {
        const std::type_index type = operation.parameterTypes[index];
        if (type == typeid(TemplateRef) || type == typeid(LoadedByName<TemplateRef>)) return Names::Template;
        if (type == typeid(std::shared_ptr<AudioClip>) || type == typeid(LoadedByName<std::shared_ptr<AudioClip>>))
            return Names::AudioClip;
        if (type == typeid(std::shared_ptr<ItemData>) || type == typeid(LoadedByName<std::shared_ptr<ItemData>>))
            return Names::Item;
    }
    static const std::set<std::pair<std::string, std::string>> itemByName = {
        {"Inventory", "AddItem"},
        {"Inventory", "RemoveItem"},
        {"InteractableWithRequiredItem", "InteractWithItemImmediately"},
    };
    if (index == 0 && itemByName.count({typeName, operation.name})) return Names::Item;
    return Names::Nothing;
}

// Lives for one check. It keeps references to everything it is given, the file name included, so
// the caller's objects must outlive Run.
class CallChecker {
public:
    CallChecker(EngineContext& engine, Scene& scene, const std::string& file, std::vector<CheckFinding>& findings)
        : engine(engine), scene(scene), file(file), findings(findings) {}

    void Run() {
        for (Component* component : ComponentsOf(scene)) {
            const TypeInfo* type = component->Type();
            // Without type information there are no fields to write out, so the component's calls
            // cannot be found this way.
            if (!type) continue;
            // Working on the written JSON rather than on the C++ fields reaches calls at any depth
            // without knowing each component's layout. The path starts at the field's name and
            // gets the component's type in front, which gives places such as
            // "CommandSequence.commands[2].command".
            for (const FieldInfo* field : type->AllFields())
                VisitCalls(field->write(component), field->name, [&](const Json& call, const std::string& at) {
                    CheckCall(*component, component->TypeName() + "." + at, call);
                });
        }
        CheckStartCycles();
    }

private:
    void Report(FindingLevel level, const SceneObject& object, const std::string& field, const std::string& message) {
        findings.push_back({level, file, object.Path(), field, message});
    }

    // Every call object (a stored call of a step, a designer event's call)
    // inside a field's value, with where it sits ("commands[2].command").
    template <class Visit>
    static void VisitCalls(const Json& value, const std::string& at, Visit&& visit) {
        // A call is recognised by its shape: a string "operation" together with a "target" key.
        // The walk goes on into the call's own members afterwards, so a call nested inside another
        // call's data is visited too, with the longer path.
        if (value.is_object()) {
            auto operation = value.find("operation");
            if (operation != value.end() && operation->is_string() && value.contains("target")) visit(value, at);
            for (auto it = value.begin(); it != value.end(); ++it) VisitCalls(*it, at + "." + it.key(), visit);
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) VisitCalls(value[i], at + "[" + std::to_string(i) + "]", visit);
        }
    }

    // The scene wins over the kept scene when both have an object at the path. Null means that
    // neither has one.
    SceneObject* Find(const std::string& path) const {
        if (SceneObject* found = scene.Find(path)) return found;
        return engine.KeptScene().Find(path);
    }

    // Relies on VisitCalls having seen both "operation" and "target", since a const Json must not
    // be indexed with a missing key.
    void CheckCall(const Component& owner, const std::string& field, const Json& call) {
        const std::string operation = call["operation"].get<std::string>();
        const Json& targetPath = call["target"];
        if (!targetPath.is_string()) return;
        SceneObject* target = Find(targetPath.get<std::string>());
        if (!target) {
            // Only a target looked up at fire time is reported here; a missing target of any other
            // call is passed over silently.
            if (call.value("findOnFire", false))
                Report(FindingLevel::Error, owner.Object(), field,
                       operation + ": no object " + Quote(targetPath.get<std::string>()) +
                           " when the event fires: neither the scene nor a kept template (project.json "
                           "'keptTemplates') has one at that path");
            return;
        }
        // The argument comes from the event when it fires, so there is no constant to check.
        if (call.value("passArgument", false)) return;
        // Stored calls carry a list under "arguments" and others a single value under "argument".
        // Both become one array, whose size also serves as the arity used to find the operation:
        // "argument": "Key" becomes ["Key"] with arity 1, and neither key gives arity 0.
        Json arguments = call.contains("arguments") ? call["arguments"]
                         : call.contains("argument") ? Json::array({call["argument"]})
                                                     : Json::array();
        if (!arguments.is_array()) return;
        const std::string component = call.value("component", std::string());
        OperationTarget found = FindOperationTarget(*target, component, operation, static_cast<int>(arguments.size()));
        if (!found.operation) return;  // the loader reports it
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            // An empty string counts as no name given, and values that are not strings cannot name
            // an asset.
            if (arguments[i].is_string() && !arguments[i].get<std::string>().empty())
                CheckName(owner, field, operation, NamedBy(found.typeName, *found.operation, i),
                          arguments[i].get<std::string>());
        }
        if (operation == "DestroyObj" && !arguments.empty() && arguments[0].is_null())
            Report(FindingLevel::Warning, owner.Object(), field, operation + ": names no object to destroy");
        if (operation == "WaitForCondition" && !arguments.empty() && arguments[0].is_string()) {
            SceneObject* condition = Find(arguments[0].get<std::string>());
            bool answers = false;
            // One component implementing ICommandCondition is enough. A condition object that is
            // not found at all leaves `condition` null and gives no finding here.
            if (condition)
                for (const auto& candidate : condition->Components())
                    answers = answers || dynamic_cast<const ICommandCondition*>(candidate.get()) != nullptr;
            if (condition && !answers)
                Report(FindingLevel::Error, owner.Object(), field,
                       operation + ": " + Quote(condition->Path()) +
                           " has no condition component (CountedTrigger, SwitchTrigger): the wait would end at once");
        }
    }

    // Tests a name by really loading it through the engine, so the finding can quote the loader's
    // own message. A name of kind Nothing returns before any load.
    void CheckName(const Component& owner, const std::string& field, const std::string& operation, Names names,
                   const std::string& name) {
        std::string what, problem;
        switch (names) {
            case Names::Nothing: return;
            case Names::Template: {
                what = "object template";
                auto loaded = engine.Service<TemplateLibrary>().Load(name);
                if (!loaded) problem = loaded.Message();
                break;
            }
            case Names::AudioClip: {
                what = "audio clip";
                auto loaded = detail::LoadAsset(engine, typeid(AudioClip), name);
                if (!loaded) problem = loaded.Message();
                break;
            }
            case Names::Item: {
                what = "item";
                auto loaded = detail::LoadAsset(engine, typeid(ItemData), name);
                if (!loaded) problem = loaded.Message();
                break;
            }
        }
        if (!problem.empty())
            Report(FindingLevel::Error, owner.Object(), field,
                   operation + ": no " + what + " " + Quote(name) + " (" + problem + ")");
    }

    // --- Sequences whose first steps start themselves again ---

    struct Start {
        const CommandSequence* sequence;
        std::size_t step;  // the step of the sequence that starts `to`
        const CommandSequence* to;
    };

    static bool StartsASequence(const std::string& operation) {
        return operation == "Execute" || operation == "ExecuteRepeat" || operation == "ExecuteAction";
    }

    // Finding the operation first makes sure that the call lands on a CommandSequence: another
    // component may have an operation called Execute as well. Null means that the call starts no
    // sequence.
    static const CommandSequence* SequenceCalled(SceneObject* target, const std::string& component,
                                                 const std::string& operation, int arity) {
        if (!target || !StartsASequence(operation)) return nullptr;
        OperationTarget found = FindOperationTarget(*target, component, operation, arity);
        if (!found.operation || found.typeName != "CommandSequence") return nullptr;
        return target->FindComponent<CommandSequence>();
    }

    // Only steps that surely hold the sequence up end its start call.
    static bool Holds(const PlayerCommandEntry& entry) {
        // A step without a live target is taken as finishing at once, which keeps the steps after
        // it inside the start.
        const StoredCall& call = entry.command.call;
        if (!call.target.Get()) return false;
        const std::string& operation = call.operation;
        if (operation == "CommandWaitFor" || operation == "ExecuteAction" || operation == "WaitForCondition") return true;
        static const std::set<std::string> tweens = {"MoveTo", "LocalScaleFactorTo", "LerpSpriteAlpha", "FadeOut", "FadeIn"};
        // For a tween the last argument decides. Arguments ending in true hold the sequence up;
        // ending in false, or in a value that is not a bool, they do not, because get_if then
        // gives null.
        if (!tweens.count(operation) || call.arguments.empty()) return false;
        const bool* block = std::get_if<bool>(&call.arguments.back());
        return block && *block;
    }

    // Collects the sequences started before this one first pauses. If step 1 is a wait and step 2
    // an Execute, steps 0 and 1 are looked at and the Execute in step 2 is left out.
    std::vector<Start> StartsWithinTheStart(const CommandSequence& sequence) {
        std::vector<Start> starts;
        for (std::size_t step = 0; step < sequence.commands.size(); ++step) {
            const PlayerCommandEntry& entry = sequence.commands[step];
            for (const PersistentCall& call : entry.commandEvent.calls) {
                // A target looked up on firing has to be found by path now; the others already
                // hold their object.
                SceneObject* target = call.findOnFire ? Find(call.targetPath) : call.target.Get();
                // An event's argument passed on counts as one argument, whatever constants are
                // stored.
                const int arity = call.passEventArgument ? 1 : static_cast<int>(call.arguments.size());
                if (const CommandSequence* to = SequenceCalled(target, call.componentType, call.operation, arity))
                    starts.push_back({&sequence, step, to});
            }
            const StoredCall& command = entry.command.call;
            if (const CommandSequence* to = SequenceCalled(command.target.Get(), command.component, command.operation,
                                                           static_cast<int>(command.arguments.size())))
                starts.push_back({&sequence, step, to});
            // Comes after the step's own starts are recorded, because ExecuteAction both starts a
            // sequence and holds this one up.
            if (Holds(entry)) break;
        }
        return starts;
    }

    void CheckStartCycles() {
        std::vector<const CommandSequence*> sequences;
        for (Component* component : ComponentsOf(scene))
            if (auto* sequence = dynamic_cast<const CommandSequence*>(component)) sequences.push_back(sequence);
        std::map<const CommandSequence*, std::vector<Start>> starts;
        for (const CommandSequence* sequence : sequences) starts[sequence] = StartsWithinTheStart(*sequence);

        std::set<std::set<const CommandSequence*>> reported;
        std::vector<Start> chain;
        std::function<void(const CommandSequence*)> follow = [&](const CommandSequence* from) {
            // Indexing gives an empty list for a sequence outside the scene's own, such as one in
            // the kept scene, so the chain ends there. The recursion may add entries during this
            // loop; std::map keeps references to existing ones valid.
            for (const Start& start : starts[from]) {
                chain.push_back(start);
                // The link was pushed first, so a sequence that starts itself is found at once.
                // With C -> A -> B -> A the search stops at A's link, and the reported cycle is A,
                // B without the lead-in C.
                auto again = std::find_if(chain.begin(), chain.end(),
                                          [&](const Start& link) { return link.sequence == start.to; });
                if (again != chain.end()) {
                    ReportCycle(std::vector<Start>(again, chain.end()), reported);
                } else if (chain.size() <= sequences.size()) {
                    follow(start.to);
                }
                chain.pop_back();
            }
        };
        for (const CommandSequence* sequence : sequences) follow(sequence);
    }

    void ReportCycle(const std::vector<Start>& cycle, std::set<std::set<const CommandSequence*>>& reported) {
        // The same cycle is reached from each of its members and from sequences leading into it.
        // Comparing the set of members, not their order, reports it once: A -> B -> A and B -> A
        // -> B are both {A, B}.
        std::set<const CommandSequence*> members;
        for (const Start& link : cycle) members.insert(link.sequence);
        if (!reported.insert(members).second) return;
        std::string text;
        for (const Start& link : cycle) text += link.sequence->Object().Path() + " step " + std::to_string(link.step) + " -> ";
        text += cycle.front().sequence->Object().Path();
        // The finding is placed at the step where the cycle was entered first.
        const Start& first = cycle.front();
        Report(FindingLevel::Error, first.sequence->Object(),
               "CommandSequence.commands[" + std::to_string(first.step) + "]",
               "the sequence starts itself again while it is starting (" + text +
                   "); play refuses the inner start with an error");
    }

    EngineContext& engine;
    Scene& scene;
    const std::string& file;
    std::vector<CheckFinding>& findings;
};

}  // namespace

void CheckStepsAndCalls(EngineContext& engine, Scene& scene, const std::string& file,
                        std::vector<CheckFinding>& findings) {
    CallChecker(engine, scene, file, findings).Run();
}
