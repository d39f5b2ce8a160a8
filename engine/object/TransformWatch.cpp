/*
 * Keeps a watch in two places at once: the chain of its transform and a slot of its change list.
 * Start links both, Stop undoes both, and Join and Leave touch the slot alone.
 */
#include "engine/object/TransformWatch.h"

#include "engine/object/Transform.h"
#include "engine/object/TransformWatchList.h"

namespace engine {

void TransformWatch::Start(Transform& watched, TransformWatchList& changes) {
    Stop();
    transform = &watched;
    list = &changes;
    ++changes.watching;
    next = watched.watches;
    watched.watches = this;
    // From here on a change above reaches this transform.
    watched.NoteKept();
    Join();
}

void TransformWatch::Stop() {
    if (!list) return;
    // Leave reaches the slot through the list pointer, so it runs before that is cleared.
    Leave();
    --list->watching;
    list = nullptr;
    if (!transform) return;
    for (TransformWatch** at = &transform->watches; *at; at = &(*at)->next)
        if (*at == this) {
            *at = next;
            break;
        }
    transform = nullptr;
    next = nullptr;
}

void TransformWatch::Join() {
    if (!list || slot != kNotListed || list->paused) return;
    slot = list->listed.size();
    list->listed.push_back(this);
}

void TransformWatch::Leave() {
    if (slot == kNotListed) return;
    // Nulled, not erased: erasing would shift the slots other watches hold.
    list->listed[slot] = nullptr;
    slot = kNotListed;
}

}  // namespace engine
