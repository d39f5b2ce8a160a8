#pragma once
// A stream of values of one type. Publish delivers the value synchronously to
// every subscriber current at that moment, in the order they subscribed,
// before it returns; nothing is queued or replayed.
//
//     Subject<Vector2> navigationClicked;
//     navigationClicked.Subscribe([this](const Vector2& at) { Close(); }, Object().SelfRef());
//     navigationClicked.Publish({2, 3});
//
// Subscribing and disposing inside a delivery are safe: a subscriber added
// during a publish does not get that value, and one disposed during it does
// not get it if it has not yet. A subscription tied to a scene object ends
// when the object is destroyed. A subject does not need an engine and may
// outlive one (a static stream). Handlers must not throw; an exception
// reaches the publisher and the remaining subscribers miss that value.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/sched/LifeTie.h"
#include "engine/sched/Subscription.h"

namespace engine {

class SceneObject;

template <class T>
class Subject {
public:
    using Handler = std::function<void(const T&)>;

    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    Subscription Subscribe(Handler handler, Ref<SceneObject> tiedTo = {}) {
        auto entry = std::make_shared<Entry>();
        entry->tie = LifeTie::To(tiedTo);
        entry->handler = std::move(handler);
        // Subjects that are seldom published still drop ended subscriptions.
        if (publishing == 0 && entries.size() >= pruneAt) {
            Prune();
            pruneAt = 2 * entries.size() + 16;
        }
        entries.push_back(entry);
        return Subscription(std::weak_ptr<SubscriptionState>(entry));
    }

    void Publish(const T& value) {
        struct Depth {
            Subject& subject;
            explicit Depth(Subject& subject) : subject(subject) { ++subject.publishing; }
            ~Depth() {
                if (--subject.publishing == 0) subject.Prune();
            }
        } depth(*this);
        // Entries are only appended while publishing, and each is heap-held,
        // so a running handler stays put however the list changes.
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry* entry = entries[i].get();
            if (entry->IsActive()) entry->handler(value);
        }
    }

    // Subscriptions that are still active.
    std::size_t SubscriberCount() const {
        std::size_t count = 0;
        for (const auto& entry : entries) count += entry->IsActive() ? 1 : 0;
        return count;
    }

private:
    struct Entry : SubscriptionState {
        Handler handler;
    };

    void Prune() {
        std::erase_if(entries, [](const std::shared_ptr<Entry>& entry) { return !entry->IsActive(); });
    }

    std::vector<std::shared_ptr<Entry>> entries;
    int publishing = 0;
    std::size_t pruneAt = 16;
};

}  // namespace engine
