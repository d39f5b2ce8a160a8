#pragma once
// Plays an animator controller on a sprite renderer: parameters set by name,
// at most one transition per update, the current state's frame shown. A
// trigger stays set until a transition that tests it fires, which clears it.
// Names that the controller does not have are a warning in the log and
// change nothing. Animators update after the frame's updates (step 5 of the
// frame), so parameters set in a frame take effect in that frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

class SpriteRenderer;

class Animator : public Component {
    TQ_REFLECT(Animator)
public:
    std::shared_ptr<AnimatorController> controller;
    // None: the sprite renderer on this object, else the first one below it.
    Ref<SpriteRenderer> spriteRenderer;
    float speed = 1;

    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    // Whether a trigger is set and waiting for its transition.
    bool IsTriggerSet(const std::string& name) const { return GetBool(name); }

    // Jumps to a state from its start.
    void Play(const std::string& state);
    std::string CurrentStateName() const;
    // Seconds since the current state was entered.
    float StateTime() const { return time; }

    // Advances the current state by `deltaTime` × speed, fires the first
    // transition whose conditions hold, and shows the frame.
    void Advance(float deltaTime);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // Makes the parameters match the controller (after it was set or replaced).
    bool Bind() const;
    // The parameter's index, or -1 with a warning naming the operation.
    int Lookup(const std::string& name, AnimatorParameterType wanted, const char* operation, bool reading = false) const;
    bool Holds(const AnimatorController::Condition& condition) const;
    void Enter(int state);
    void ShowFrame();
    SpriteRenderer* Target() const;

    mutable std::vector<float> values;
    mutable const AnimatorController* bound = nullptr;
    mutable int state = 0;
    float time = 0;
};

}  // namespace engine
