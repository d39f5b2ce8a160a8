#pragma once
// Tweens only the alpha of a colour read and written through functions; the
// other channels are read anew at each step, so something else may change
// them meanwhile. The functions are called only while the target is alive.
#include <functional>

#include "engine/base/Color.h"
#include "engine/sched/TweenState.h"

namespace engine {

class AlphaTween : public TweenState {
public:
    AlphaTween(std::function<Color()> getter, std::function<void(Color)> setter, float to);

    void Release() override {
        TweenState::Release();
        getter = nullptr;
        setter = nullptr;
    }

protected:
    void Begin() override;
    void Apply(float eased) override;
    void ApplyEnd() override;

private:
    std::function<Color()> getter;
    std::function<void(Color)> setter;
    float from = 0;
    float to;
};

}  // namespace engine
