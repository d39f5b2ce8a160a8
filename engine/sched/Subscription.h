#pragma once
// Weak, disposable handle to a subscription to a Subject (Subject.h). An
// empty handle, or one whose subscription has ended, does nothing.
#include <memory>

#include "engine/sched/LifeTie.h"

namespace engine {

// The part of a subscription that its handle sees; kept by the subject.
struct SubscriptionState {
    LifeTie tie;
    bool disposed = false;

    bool IsActive() const { return !disposed && tie.Alive(); }
};

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<SubscriptionState> state) : state(std::move(state)) {}

    // Not disposed, and the object it is tied to still exists.
    bool IsActive() const;
    // No more values are delivered, also not the rest of a publish under way.
    void Dispose();

private:
    std::weak_ptr<SubscriptionState> state;
};

}  // namespace engine
