/*
 * Both calls lock the weak state; disposing only sets a flag, and the subject drops the entry when
 * it next prunes.
 */
#include "engine/sched/Subscription.h"

namespace engine {

bool Subscription::IsActive() const {
    std::shared_ptr<SubscriptionState> subscription = state.lock();
    return subscription && subscription->IsActive();
}

void Subscription::Dispose() {
    if (std::shared_ptr<SubscriptionState> subscription = state.lock()) subscription->disposed = true;
}

}  // namespace engine
