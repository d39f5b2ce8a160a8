#pragma once
// One stream of the message bus: a Subject with a name, whose publications
// the engine's `bus` trace logs in delivery order, a publication made while
// another is being delivered indented beneath it:
//   [bus] InventoryAdded item 'Key' from 'Level/Key' at frame 812
//   [bus]   InventoryRemoved item 'Key' at frame 812
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/object/SceneObject.h"
#include "engine/sched/Subject.h"

class ItemData;

namespace bustrace {
// The payload as a trace shows it (a payload type of its own declares a
// Describe beside it).
std::string Describe(const engine::Vector2& value);
std::string Describe(const std::pair<std::shared_ptr<ItemData>, engine::Ref<engine::SceneObject>>& value);
std::string Describe(const std::shared_ptr<ItemData>& value);
std::string Describe(int value);
std::string Describe(bool value);
std::string Describe(const std::string& value);

// Logs one publication when the trace is on, and holds the nesting depth
// while it is delivered.
class Publication {
public:
    Publication(const char* stream, const std::string& payload);
    ~Publication();
    Publication(const Publication&) = delete;
    Publication& operator=(const Publication&) = delete;
    static bool Traced();
};
}  // namespace bustrace

template <class T>
class BusStream : public engine::Subject<T> {
public:
    explicit BusStream(const char* name) : name(name) {}

    // Delivers as Subject::Publish does; the trace line comes first.
    void Publish(const T& value) {
        if (!bustrace::Publication::Traced()) {
            engine::Subject<T>::Publish(value);
            return;
        }
        // Unqualified: a payload type declared elsewhere brings its own Describe.
        using bustrace::Describe;
        bustrace::Publication publication(name, Describe(value));
        engine::Subject<T>::Publish(value);
    }

    const char* Name() const { return name; }

private:
    const char* name;
};
