#pragma once
// The watches whose transforms changed since the list was last cleared, in
// the order they joined (see TransformWatch). Slots of watches that left
// since they joined read null.
#include <cstddef>
#include <vector>

namespace engine {

class TransformWatch;

class TransformWatchList {
public:
    TransformWatchList() = default;
    // Every watch has stopped by then (their owners go before the service).
    ~TransformWatchList();
    TransformWatchList(const TransformWatchList&) = delete;
    TransformWatchList& operator=(const TransformWatchList&) = delete;

    const std::vector<TransformWatch*>& Listed() const { return listed; }
    bool Empty() const { return listed.empty(); }
    // Empties the list; each watch joins again at its transform's next change.
    void Clear();
    // While paused, changes list no watch of this list: for the owner's own
    // writes of poses that it mirrors already.
    void SetPaused(bool value) { paused = value; }

private:
    friend class TransformWatch;

    std::vector<TransformWatch*> listed;
    // Watches started for this list and not stopped.
    std::size_t watching = 0;
    bool paused = false;
};

}  // namespace engine
