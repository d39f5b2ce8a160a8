/*
 * Turns the JSON description of an animator into a controller whose transitions and conditions
 * refer to states and parameters by index. Parameters and states are read before the default state
 * and the transitions, because those look up the names already stored in the controller. The first
 * problem met comes back as an error that starts with its place in the file, and the half-built
 * controller is dropped. The asset loader at the end reads the file, runs the parser and sets the
 * name.
 */
#include "engine/animation/AnimatorController.h"


#include "engine/base/Quote.h"
#include "engine/object/EngineContext.h"
#include "engine/base/JsonFile.h"

namespace engine {

// Returns the first exact match, case included. Conditions keep this index instead of the name, so
// reordering parameters afterwards would make them test the wrong one.
int AnimatorController::FindParameter(const std::string& parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

namespace {
using Controller = AnimatorController;

Error Fail(const std::string& where, const std::string& what) { return MakeError(where + ": " + what); }

// Stops a misspelled key from silently leaving a default in place: "framerate" in a state is an
// error, not a state at 12 frames per second. Missing keys are left to the readers, which call
// this first because their lookups need an object.
Result<void> OnlyKeys(const Json& object, const std::string& where, std::initializer_list<const char*> keys) {
    if (!object.is_object()) return Fail(where, "expected an object, got " + object.dump());
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : keys) known = known || it.key() == key;
        if (!known) return Fail(where, "unknown key " + Quote(it.key()));
    }
    return {};
}

// A missing key, a value that is not a string and an empty string give the same error. The key is
// tested first because a const object must not be indexed with an absent key.
Result<std::string> NameOf(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key) || !object[key].is_string() || object[key].get<std::string>().empty())
        return Fail(where, std::string("'") + key + "': expected a name");
    return object[key].get<std::string>();
}

// A missing 'type' arrives as null and ends in the error below, as does "bool", since matching is
// case-sensitive.
Result<AnimatorParameterType> ParameterType(const Json& value, const std::string& where) {
    static const std::pair<const char*, AnimatorParameterType> kTypes[] = {
        {"Bool", AnimatorParameterType::Bool}, {"Int", AnimatorParameterType::Int},
        {"Float", AnimatorParameterType::Float}, {"Trigger", AnimatorParameterType::Trigger}};
    if (value.is_string())
        for (const auto& [name, type] : kTypes)
            if (value.get<std::string>() == name) return type;
    return Fail(where, "'type': expected Bool, Int, Float or Trigger, got " + value.dump());
}

Result<AnimatorConditionMode> ConditionMode(const Json& value, const std::string& where) {
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},         {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual}};
    if (value.is_string())
        for (const auto& [name, mode] : kModes)
            if (value.get<std::string>() == name) return mode;
    return Fail(where, "'mode': expected If, IfNot, Greater, Less, Equals or NotEqual, got " + value.dump());
}

// Int is the only type that takes both ordering and equality. A Float has Greater and Less but not
// Equals or NotEqual, and Bool and Trigger take just If and IfNot, which need no threshold.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

Result<void> ReadParameters(const Json& list, const std::string& label, Controller& controller) {
    if (!list.is_array()) return Fail(label + ": 'parameters'", "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = label + ": parameters[" + std::to_string(i) + "]";
        TQ_TRY(OnlyKeys(list[i], where, {"name", "type", "default"}));
        Controller::Parameter parameter;
        auto name = NameOf(list[i], "name", where);
        if (!name) return name.TakeError();
        parameter.name = *name;
        // The new parameter is added at the end of the loop body, so the search sees only earlier
        // entries and does not find the parameter itself.
        if (controller.FindParameter(parameter.name) >= 0) return Fail(where, "a second parameter '" + parameter.name + "'");
        auto type = ParameterType(list[i].value("type", Json()), where);
        if (!type) return type.TakeError();
        parameter.type = *type;
        // Without a default the value stays 0, which is false for a Bool. A default must match the
        // declared type: 1 is refused for a Bool, 1.5 for an Int, and a Trigger accepts none, as
        // no branch takes it.
        if (list[i].contains("default")) {
            const Json& value = list[i]["default"];
            if (parameter.type == AnimatorParameterType::Bool && value.is_boolean())
                parameter.defaultValue = value.get<bool>() ? 1.0f : 0.0f;
            else if (parameter.type == AnimatorParameterType::Int && value.is_number_integer())
                parameter.defaultValue = static_cast<float>(value.get<int>());
            else if (parameter.type == AnimatorParameterType::Float && IsFileNumber(value))
                parameter.defaultValue = value.get<float>();
            else
                return Fail(where, "'default': " + value.dump() + " does not fit the parameter's type");
        }
        controller.parameters.push_back(parameter);
    }
    return {};
}

Result<void> ReadStates(const Json& list, const std::string& label, Controller& controller, EngineContext& engine) {
    // Refusing an empty list is what makes index 0 a valid default state when the file names none.
    if (!list.is_array() || list.empty()) return Fail(label + ": 'states'", "expected an array of at least one state");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = label + ": states[" + std::to_string(i) + "]";
        TQ_TRY(OnlyKeys(list[i], where, {"name", "frames", "frameRate", "loop"}));
        Controller::State state;
        auto name = NameOf(list[i], "name", where);
        if (!name) return name.TakeError();
        state.name = *name;
        if (controller.FindState(state.name) >= 0) return Fail(where, "a second state '" + state.name + "'");
        // value() returns a new Json, and the const reference keeps it alive for this loop body. A
        // state without frames is accepted; its Length() is then 0.
        const Json& frames = list[i].value("frames", Json::array());
        if (!frames.is_array()) return Fail(where, "'frames': expected an array of sprite names");
        for (std::size_t f = 0; f < frames.size(); ++f) {
            if (!frames[f].is_string()) return Fail(where, "'frames'[" + std::to_string(f) + "]: expected a sprite name");
            // One sprite that cannot be loaded fails the whole controller, so a finished state has
            // one entry for each name in the file.
            auto sprite = engine.Service<AssetLibrary>().Load<Sprite>(frames[f].get<std::string>());
            if (!sprite) return Fail(where, "'frames'[" + std::to_string(f) + "]: " + sprite.Message());
            state.frames.push_back(*sprite);
        }
        if (list[i].contains("frameRate")) {
            const Json& rate = list[i]["frameRate"];
            // Length() divides by the rate, so it has to be above 0. With 2 frames at a rate of 8
            // it gives 0.25 seconds.
            if (!IsFileNumber(rate) || rate.get<double>() <= 0)
                return Fail(where, "'frameRate': expected a number above 0, up to 1000000");
            state.frameRate = rate.get<float>();
        }
        if (list[i].contains("loop")) {
            if (!list[i]["loop"].is_boolean()) return Fail(where, "'loop': expected true or false");
            state.loop = list[i]["loop"].get<bool>();
        }
        controller.states.push_back(std::move(state));
    }
    return {};
}

Result<Controller::Condition> ReadCondition(const Json& description, const std::string& where, const Controller& controller) {
    TQ_TRY(OnlyKeys(description, where, {"parameter", "mode", "threshold"}));
    Controller::Condition condition;
    auto name = NameOf(description, "parameter", where);
    if (!name) return name.TakeError();
    condition.parameter = controller.FindParameter(*name);
    if (condition.parameter < 0) return Fail(where, "no parameter " + Quote(*name));
    auto mode = ConditionMode(description.value("mode", Json()), where);
    if (!mode) return mode.TakeError();
    condition.mode = *mode;
    const Controller::Parameter& parameter = controller.parameters[static_cast<std::size_t>(condition.parameter)];
    if (!ModeFits(condition.mode, parameter.type))
        return Fail(where, "mode " + Escape(description["mode"].get<std::string>()) + " does not fit parameter " + Quote(parameter.name));
    // If and IfNot skip this block, so a 'threshold' written beside them passes the key check but
    // is not read.
    if (condition.mode != AnimatorConditionMode::If && condition.mode != AnimatorConditionMode::IfNot) {
        if (!description.contains("threshold") || !IsFileNumber(description["threshold"]))
            return Fail(where, "'threshold': expected a number");
        condition.threshold = description["threshold"].get<float>();
    }
    return condition;
}

Result<void> ReadTransitions(const Json& list, const std::string& label, Controller& controller) {
    if (!list.is_array()) return Fail(label + ": 'transitions'", "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = label + ": transitions[" + std::to_string(i) + "]";
        const Json& description = list[i];
        TQ_TRY(OnlyKeys(description, where, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"}));
        Controller::Transition transition;
        auto from = NameOf(description, "from", where);
        if (!from) return from.TakeError();
        // For "Any" the field keeps its initial -1, the same value FindState returns for an
        // unknown name. The check therefore stays inside this branch; after it, each "Any"
        // transition would be rejected.
        if (*from != "Any") {
            transition.from = controller.FindState(*from);
            if (transition.from < 0) return Fail(where, "'from': no state '" + *from + "'");
        }
        auto to = NameOf(description, "to", where);
        if (!to) return to.TakeError();
        transition.to = controller.FindState(*to);
        if (transition.to < 0) return Fail(where, "'to': no state '" + *to + "'");
        const Json& conditions = description.value("conditions", Json::array());
        if (!conditions.is_array()) return Fail(where, "'conditions': expected an array");
        for (std::size_t c = 0; c < conditions.size(); ++c) {
            auto condition = ReadCondition(conditions[c], where + ".conditions[" + std::to_string(c) + "]", controller);
            if (!condition) return condition.TakeError();
            transition.conditions.push_back(*condition);
        }
        // hasExitTime is needed because exitTime starts at 1 and cannot show by itself whether the
        // file gave one. Zero is accepted.
        if (description.contains("exitTime")) {
            if (!IsFileNumber(description["exitTime"]) || description["exitTime"].get<double>() < 0)
                return Fail(where, "'exitTime': expected a number 0 or more");
            transition.hasExitTime = true;
            transition.exitTime = description["exitTime"].get<float>();
        }
        if (description.contains("canTransitionToSelf")) {
            if (!description["canTransitionToSelf"].is_boolean()) return Fail(where, "'canTransitionToSelf': expected true or false");
            transition.canTransitionToSelf = description["canTransitionToSelf"].get<bool>();
        }
        // It would fire on every update and never let the animator rest.
        if (transition.conditions.empty() && !transition.hasExitTime)
            return Fail(where, "a transition needs conditions or an 'exitTime'");
        controller.transitions.push_back(std::move(transition));
    }
    return {};
}
}  // namespace

// Missing 'parameters' and 'transitions' count as empty arrays, while missing 'states' becomes
// null and fails in ReadStates. The controller stays local until the end, so a caller gets a
// complete one or an error.
Result<std::shared_ptr<AnimatorController>> AnimatorController::FromJson(const Json& root, const std::string& label,
                                                                         EngineContext& engine) {
    TQ_TRY(OnlyKeys(root, label, {"parameters", "defaultState", "states", "transitions"}));
    auto controller = std::make_shared<AnimatorController>();
    TQ_TRY(ReadParameters(root.value("parameters", Json::array()), label, *controller));
    TQ_TRY(ReadStates(root.value("states", Json()), label, *controller, engine));
    // Has to follow ReadStates. Without the key, defaultState stays 0, the first state in the
    // file.
    if (root.contains("defaultState")) {
        auto name = NameOf(root, "defaultState", label);
        if (!name) return name.TakeError();
        controller->defaultState = controller->FindState(*name);
        if (controller->defaultState < 0) return Fail(label, "'defaultState': no state " + Quote(*name));
    }
    TQ_TRY(ReadTransitions(root.value("transitions", Json::array()), label, *controller));
    return controller;
}

// An asset called "player" is read from animators/player.json below the data folder. The label is
// that relative path, which leads the parser's error messages.
TQ_REGISTER_ASSET(AnimatorController, "animators") {
    type.Loader([](const std::string& name, EngineContext& engine) -> Result<std::shared_ptr<void>> {
        const std::string label = "animators/" + name + ".json";
        auto root = ReadJsonFile(engine.Config().dataFolder / "animators" / (name + ".json"), label);
        if (!root) return root.TakeError();
        auto controller = AnimatorController::FromJson(*root, label, engine);
        if (!controller) return controller.TakeError();
        (*controller)->name = name;
        // The cast drops the static type but shares ownership, so the AnimatorController's
        // destructor still runs when the last owner goes.
        return std::static_pointer_cast<void>(*controller);
    });
}

}  // namespace engine
