#include "engine/sched/LifeTie.h"

namespace engine {

LifeTie::LifeTie(std::weak_ptr<LifeToken> token) : life(std::move(token)) {
    // An expired handle still shares its target's control block; only a handle
    // that never had a target shares ownership with an empty weak_ptr.
    const std::weak_ptr<LifeToken> none;
    tied = life.owner_before(none) || none.owner_before(life);
}

}  // namespace engine
