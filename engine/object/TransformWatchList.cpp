#include "engine/object/TransformWatchList.h"

#include "engine/base/Assert.h"
#include "engine/object/Transform.h"
#include "engine/object/TransformWatch.h"

namespace engine {

TransformWatchList::~TransformWatchList() {
    TQ_ASSERT(watching == 0, "a transform watch outlives its list");
}

void TransformWatchList::Clear() {
    for (TransformWatch* watch : listed) {
        if (!watch) continue;
        watch->slot = TransformWatch::kNotListed;
        // Leaving the list, it must hear of the next change above again.
        if (watch->transform) watch->transform->NoteKept();
    }
    listed.clear();
}

}  // namespace engine
