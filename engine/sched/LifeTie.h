#pragma once
// Ties scheduled work (a timer, a subscription, a tween) to the life of a
// scene object or component. An untied LifeTie is always alive; a tied one
// reads as dead once its target has been destroyed, also when it was tied to
// a handle whose target was already gone.
#include <memory>

#include "engine/base/Ref.h"

namespace engine {

class LifeTie {
public:
    LifeTie() = default;

    // A default-constructed (never set) handle gives an untied LifeTie.
    template <class U>
    static LifeTie To(const Ref<U>& target) {
        return LifeTie(target.Life());
    }

    bool IsTied() const { return tied; }
    bool Alive() const { return !tied || !life.expired(); }

private:
    explicit LifeTie(std::weak_ptr<LifeToken> token);

    std::weak_ptr<LifeToken> life;
    bool tied = false;
};

}  // namespace engine
