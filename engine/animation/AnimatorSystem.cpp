/*
 * Keeps a list of refs to animators, without duplicates, and advances the running ones on each
 * tick, after dropping empty refs.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

void AnimatorSystem::Tick(float deltaTime) {
    std::erase_if(animators, [](const Ref<Animator>& ref) { return ref.IsNone(); });
    // A copy: an update may enable or disable animators.
    std::vector<Ref<Animator>> current = animators;
    // Each ref is resolved just before use, because an earlier Advance in this pass may have
    // stopped its animator.
    for (const Ref<Animator>& ref : current)
        if (Animator* animator = ref.Get(); animator && animator->IsRunning()) animator->Advance(deltaTime);
}

void AnimatorSystem::Add(Animator& animator) {
    Ref<Animator> ref = animator.SelfRef<Animator>();
    if (std::find(animators.begin(), animators.end(), ref) == animators.end()) animators.push_back(ref);
}

void AnimatorSystem::Remove(Animator& animator) { std::erase(animators, animator.SelfRef<Animator>()); }

}  // namespace engine
