#pragma once
// Advances the enabled animators once per frame, in the frame's tick step
// (after the components' frame step).
#include <vector>

#include "engine/object/EngineService.h"
#include "engine/base/Ref.h"

namespace engine {

class Animator;

class AnimatorSystem : public EngineService {
public:
    using EngineService::EngineService;

    void Tick(float deltaTime) override;
    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    std::vector<Ref<Animator>> animators;
};

}  // namespace engine
