#pragma once
// Hands the eased progress (0 at the start, exactly 1 at the end) to a
// function: the base of tweens that need no start value.
#include <functional>
#include <utility>

#include "engine/sched/TweenState.h"

namespace engine {

class ProgressTween : public TweenState {
public:
    explicit ProgressTween(std::function<void(float)> apply) : apply(std::move(apply)) {}

    void Release() override {
        TweenState::Release();
        apply = nullptr;
    }

protected:
    void Apply(float eased) override { apply(eased); }

private:
    std::function<void(float)> apply;
};

}  // namespace engine
