#pragma once
// A code-level event: a multicast list of callbacks that code adds to and
// removes from. Callbacks added during Invoke are not called by that Invoke;
// callbacks removed during Invoke are not called if they have not been yet.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using Id = unsigned;

    Id Add(Callback callback) {
        Id id = ++lastId;
        entries.push_back(std::make_shared<Entry>(Entry{id, std::move(callback), true}));
        return id;
    }
    void Remove(Id id) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                entries.erase(it);
                return;
            }
        }
    }
    void Clear() {
        for (auto& entry : entries) entry->alive = false;
        entries.clear();
    }
    std::size_t Count() const { return entries.size(); }

    void Invoke(Args... args) const {
        auto snapshot = entries;
        for (auto& entry : snapshot)
            if (entry->alive) entry->callback(args...);
    }

private:
    struct Entry {
        Id id;
        Callback callback;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    Id lastId = 0;
};

}  // namespace engine
