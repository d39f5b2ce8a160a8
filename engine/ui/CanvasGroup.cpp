/*
 * Combines the canvas groups that apply to an object, starting at the object and climbing through
 * its parents. The three queries share one walk and differ in how they fold it: alphas multiply,
 * while interaction and raycasts need each visited group to agree. With no enabled group the
 * answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/SceneObject.h"

namespace engine {

namespace {
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        for (CanvasGroup* group : at->FindComponents<CanvasGroup>()) {
            // A disabled group is skipped whole, so its ignoreParentGroups does not stop the walk
            // either.
            if (!group->Enabled()) continue;
            visit(*group);
            // Tested after the visit, so the group's own values still count.
            if (group->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const SceneObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.alpha; });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.blocksRaycasts; });
    return allowed;
}

TQ_REGISTER_COMPONENT(CanvasGroup, engine::Component) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    type.Operation("SetAlpha", &CanvasGroup::SetAlpha);
    type.Property("Alpha", &CanvasGroup::Alpha);
}

}  // namespace engine
