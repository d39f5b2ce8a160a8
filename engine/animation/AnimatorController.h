#pragma once
// An animator's states and transitions, from data/animators/<name>.json:
//   {"parameters": [{"name": "IsWalking", "type": "Bool"}, {"name": "Pick", "type": "Trigger"},
//                   {"name": "Speed", "type": "Float", "default": 1}, {"name": "Stage", "type": "Int"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "frames": ["player_idle_0", "player_idle_1"], "frameRate": 4, "loop": true},
//               {"name": "Pick", "frames": ["player_pick_0", "player_pick_1"], "frameRate": 8}],
//    "transitions": [
//      {"from": "Any", "to": "Pick", "conditions": [{"parameter": "Pick", "mode": "If"}]},
//      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsWalking", "mode": "If"}]},
//      {"from": "Pick", "to": "Idle", "exitTime": 1}]}
// A state shows its sprite frames at `frameRate` per second, looping or
// holding the last. Condition modes: If / IfNot (bools, triggers), Greater /
// Less (numbers), Equals / NotEqual (ints). "exitTime" (a fraction of the
// state's length) makes a transition wait for that much of the state.
// Transitions from "Any" are tried before those of the current state.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

class AnimatorController : public Asset {
    TQ_REFLECT(AnimatorController)
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float defaultValue = 0;
    };
    struct State {
        std::string name;
        std::vector<std::shared_ptr<Sprite>> frames;
        float frameRate = 12;
        bool loop = false;
        // Seconds; 0 for a state without frames.
        float Length() const { return frames.empty() ? 0 : static_cast<float>(frames.size()) / frameRate; }
    };
    struct Condition {
        int parameter = 0;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        // Only for transitions from any state: whether it may restart the state it leads to.
        bool canTransitionToSelf = true;
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    // -1 when there is none of that name.
    int FindParameter(const std::string& parameterName) const;
    int FindState(const std::string& stateName) const;

    static Result<std::shared_ptr<AnimatorController>> FromJson(const Json& root, const std::string& label,
                                                                EngineContext& engine);
};

}  // namespace engine
