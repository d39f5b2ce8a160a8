/*
 * Plays the sprite animation of a controller's state machine. Setters only store parameter values;
 * Advance later tests the transitions against them, changes state through Enter when one applies,
 * and ShowFrame puts the matching frame on a sprite renderer. Public calls go through Bind first,
 * which sizes the values for the current controller; Holds, Enter and ShowFrame rely on that
 * having happened. The animator is registered with the AnimatorSystem while it is enabled.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// The exception works one way only: GetBool may read a trigger, but SetBool on a trigger is
// refused with a warning.
bool Fits(AnimatorParameterType wanted, AnimatorParameterType actual, bool reading) {
    // Reading a trigger as a bool tells whether it is set.
    return wanted == actual ||
           (reading && wanted == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
}
}  // namespace

// Prepares the runtime state when it is first needed and again whenever a different controller has
// been assigned. With the same controller it changes nothing, so calling it often does not reset
// parameters. False means that there is no controller.
bool Animator::Bind() const {
    if (!controller) return false;
    if (bound != controller.get()) {
        bound = controller.get();
        // Keeps one value per controller parameter in the same order, so an index from
        // FindParameter serves both lists. Values set under the previous controller are lost.
        values.clear();
        for (const auto& parameter : controller->parameters) values.push_back(parameter.defaultValue);
        state = controller->defaultState;
    }
    return true;
}

// Turns a parameter name into an index into `values`, or -1 after logging why not. Callers then do
// nothing or return zero, so a wrong name in a scene gives a warning and does not stop the game.
int Animator::Lookup(const std::string& name, AnimatorParameterType wanted, const char* operation, bool reading) const {
    if (!Bind()) {
        Log::Warning("Animator on '" + Object().Name() + "' has no controller; " + operation + "(\"" + name + "\") ignored");
        return -1;
    }
    int index = controller->FindParameter(name);
    if (index < 0) {
        Log::Warning("Animator on '" + Object().Name() + "': parameter '" + name + "' does not exist (" + operation + ")");
        return -1;
    }
    AnimatorParameterType actual = controller->parameters[static_cast<std::size_t>(index)].type;
    if (!Fits(wanted, actual, reading)) {
        Log::Warning("Animator on '" + Object().Name() + "': parameter '" + name + "' is a " + ParameterTypeName(actual) +
                     ", not a " + ParameterTypeName(wanted) + " (" + operation + ")");
        return -1;
    }
    return index;
}

void Animator::SetBool(const std::string& name, bool value) {
    // All parameter kinds share one list of floats; true is stored as 1 and false as 0.
    if (int i = Lookup(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) values[static_cast<std::size_t>(i)] = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Lookup(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        values[static_cast<std::size_t>(i)] = static_cast<float>(value);
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Lookup(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) values[static_cast<std::size_t>(i)] = value;
}

void Animator::SetTrigger(const std::string& name) {
    // Stays set until a transition with a condition on it is taken or ResetTrigger clears it, so
    // it can be raised before the state that reacts to it is reached.
    if (int i = Lookup(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int i = Lookup(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) values[static_cast<std::size_t>(i)] = 0;
}

bool Animator::GetBool(const std::string& name) const {
    int i = Lookup(name, AnimatorParameterType::Bool, "GetBool", true);
    return i >= 0 && values[static_cast<std::size_t>(i)] != 0;
}

int Animator::GetInteger(const std::string& name) const {
    int i = Lookup(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(values[static_cast<std::size_t>(i)]) : 0;
}

float Animator::GetFloat(const std::string& name) const {
    int i = Lookup(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values[static_cast<std::size_t>(i)] : 0;
}

void Animator::Play(const std::string& stateName) {
    if (!Bind()) {
        Log::Warning("Animator on '" + Object().Name() + "' has no controller; Play(\"" + stateName + "\") ignored");
        return;
    }
    int found = controller->FindState(stateName);
    if (found < 0) {
        Log::Warning("Animator on '" + Object().Name() + "': state '" + stateName + "' does not exist (Play)");
        return;
    }
    // Enters the state at once without testing any transition. Playing the current state restarts
    // it, and triggers that are set stay set.
    Enter(found);
}

std::string Animator::CurrentStateName() const {
    if (!Bind()) return {};
    return controller->states[static_cast<std::size_t>(state)].name;
}

// Tests one condition against the stored value. Bools and triggers use If and IfNot, where
// anything but 0 counts as true.
bool Animator::Holds(const AnimatorController::Condition& condition) const {
    float value = values[static_cast<std::size_t>(condition.parameter)];
    switch (condition.mode) {
        case AnimatorConditionMode::If: return value != 0;
        case AnimatorConditionMode::IfNot: return value == 0;
        case AnimatorConditionMode::Greater: return value > condition.threshold;
        case AnimatorConditionMode::Less: return value < condition.threshold;
        // Both sides are rounded to whole numbers first, so a value of 2.4 equals a threshold of
        // 2, while 2.5 rounds to 3 and does not.
        case AnimatorConditionMode::Equals: return std::lround(value) == std::lround(condition.threshold);
        case AnimatorConditionMode::NotEqual: return std::lround(value) != std::lround(condition.threshold);
    }
    return false;
}

// Moves the state's clock on, then takes at most one transition or else shows the frame for the
// new time.
void Animator::Advance(float deltaTime) {
    if (!Bind()) return;
    time += deltaTime * speed;
    const float length = controller->states[static_cast<std::size_t>(state)].Length();
    // Counts in lengths of the state and goes on past 1 while it loops. A state without length
    // counts as finished, so an exit time of up to 1 does not hold it back.
    const float progress = length > 0 ? time / length : 1;
    // From any state first, then from the current one; the file's order within each.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& transition : controller->transitions) {
            // A `from` of -1 marks a transition from any state; the first pass takes only those,
            // the second only those that leave the current state.
            if (pass == 0 ? transition.from != -1 : transition.from != state) continue;
            // Otherwise an any-state transition whose condition stays true would restart its own
            // target on each call, and the animation would never get past its start.
            if (transition.from == -1 && transition.to == state && !transition.canTransitionToSelf) continue;
            // With a length of 0.5 seconds and an exit time of 0.9, the transition is open from
            // 0.45 seconds on.
            if (transition.hasExitTime && progress < transition.exitTime) continue;
            // A transition without conditions passes, subject only to its exit time.
            bool holds = true;
            for (const auto& condition : transition.conditions) holds = holds && Holds(condition);
            if (!holds) continue;
            // Triggers are used up only by the transition that is taken, after all its conditions
            // have held; a transition that fails leaves them set for a later one.
            for (const auto& condition : transition.conditions)
                if (controller->parameters[static_cast<std::size_t>(condition.parameter)].type == AnimatorParameterType::Trigger)
                    values[static_cast<std::size_t>(condition.parameter)] = 0;
            Enter(transition.to);
            // The new state is not tested in the same call, so a chain of transitions needs one
            // call for each link.
            return;
        }
    }
    ShowFrame();
}

void Animator::Enter(int next) {
    state = next;
    time = 0;
    ShowFrame();
}

// The assigned renderer comes first, then one on the same object, then one further down. It is
// searched for each time, so a renderer added later is found.
SpriteRenderer* Animator::Target() const {
    if (SpriteRenderer* target = spriteRenderer.Get()) return target;
    if (SpriteRenderer* own = Object().FindComponent<SpriteRenderer>()) return own;
    return Object().FindComponentInDescendants<SpriteRenderer>(true);
}

void Animator::ShowFrame() {
    const auto& current = controller->states[static_cast<std::size_t>(state)];
    // A state without frames leaves the last sprite showing. Returning here also keeps the modulo
    // and the `size() - 1` below away from an empty list.
    if (current.frames.empty()) return;
    SpriteRenderer* target = Target();
    if (!target) return;
    // At 10 frames per second and 0.57 seconds this gives 5. With four frames, a looping state
    // then shows frame 5 % 4 = 1, and any other state stays on the last one, 3.
    auto frame = static_cast<std::size_t>(std::floor(time * current.frameRate));
    frame = current.loop ? frame % current.frames.size() : std::min(frame, current.frames.size() - 1);
    target->sprite = current.frames[frame];
}

void Animator::OnCreated() {
    // Shows the default state's first frame straight away, before any Advance.
    if (Bind()) ShowFrame();
}

void Animator::OnEnabled() { GetEngine().Service<AnimatorSystem>().Add(*this); }

void Animator::OnDisabled() {
    // Uses the lookup that may return null, unlike OnEnabled, so disabling does not depend on the
    // system still being there.
    if (AnimatorSystem* system = GetEngine().FindService<AnimatorSystem>()) system->Remove(*this);
}

TQ_REGISTER_COMPONENT(Animator, engine::Component) {
    type.Field("controller", &Animator::controller);
    type.Field("spriteRenderer", &Animator::spriteRenderer);
    type.Field("speed", &Animator::speed);
    type.Operation("SetBool", &Animator::SetBool);
    type.Operation("SetInteger", &Animator::SetInteger);
    type.Operation("SetFloat", &Animator::SetFloat);
    type.Operation("SetTrigger", &Animator::SetTrigger);
    type.Operation("ResetTrigger", &Animator::ResetTrigger);
    type.Operation("Play", &Animator::Play);
    type.Property("CurrentState", &Animator::CurrentStateName);
}

}  // namespace engine
