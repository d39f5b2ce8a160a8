/*
 * Fades a colour's alpha from its value at Begin to a given end value, through a getter and a
 * setter.
 */
#include "engine/sched/AlphaTween.h"

namespace engine {

AlphaTween::AlphaTween(std::function<Color()> getter, std::function<void(Color)> setter, float to)
    : getter(std::move(getter)), setter(std::move(setter)), to(to) {}

void AlphaTween::Begin() { from = getter().a; }

void AlphaTween::Apply(float eased) {
    Color color = getter();
    color.a = from + (to - from) * eased;
    setter(color);
}

void AlphaTween::ApplyEnd() {
    Color color = getter();
    // Sets `to` itself, so rounding in Apply cannot leave a slightly different alpha.
    color.a = to;
    setter(color);
}

}  // namespace engine
