#pragma once
// Tweens any value that can be read and written through functions, from its
// value at the tween's first step to a fixed end value. T needs a linear
// interpolation T::Lerp(from, to, t) (Vector2, Vector3, Color) or is float.
// The functions are called only while the tween's target is alive.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/sched/TweenState.h"

namespace engine {

template <class T>
class ValueTween : public TweenState {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T to)
        : getter(std::move(getter)), setter(std::move(setter)), to(std::move(to)) {}

    void Release() override {
        TweenState::Release();
        getter = nullptr;
        setter = nullptr;
    }

protected:
    void Begin() override { from = getter(); }
    void Apply(float eased) override { setter(Lerp(from, to, eased)); }
    void ApplyEnd() override { setter(to); }

private:
    static T Lerp(const T& a, const T& b, float t) {
        if constexpr (std::is_arithmetic_v<T>)
            return a + (b - a) * t;
        else
            return T::Lerp(a, b, t);
    }

    std::function<T()> getter;
    std::function<void(T)> setter;
    T from{};
    T to;
};

}  // namespace engine
