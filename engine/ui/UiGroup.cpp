/*
 * Combines the groups that apply to an object. A shared walk climbs from the object to the top of
 * its hierarchy and hands each enabled group to a small visitor, which multiplies alphas or ANDs a
 * flag. With no group on the way, the results stay 1 and true.
 */
#include "engine/ui/UiGroup.h"

#include "engine/object/SceneObject.h"

namespace engine {

namespace {
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        for (UiGroup* group : at->FindComponents<UiGroup>()) {
            // Tested before ignoreParentGroups, so a disabled group neither counts nor stops the
            // climb.
            if (!group->Enabled()) continue;
            visit(*group);
            if (group->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float UiGroup::AlphaOf(const SceneObject& object) {
    float alpha = 1;
    // Nested alphas of 0.5 and 0.4 give 0.2.
    ForEachGroup(object, [&](const UiGroup& group) { alpha *= group.alpha; });
    return alpha;
}

bool UiGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const UiGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

bool UiGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const UiGroup& group) { allowed = allowed && group.blocksRaycasts; });
    return allowed;
}

TQ_REGISTER_COMPONENT(UiGroup, engine::Component) {
    type.Field("alpha", &UiGroup::alpha);
    type.Field("interactable", &UiGroup::interactable);
    type.Field("blocksRaycasts", &UiGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &UiGroup::ignoreParentGroups);
    type.Operation("SetAlpha", &UiGroup::SetAlpha);
    type.Property("Alpha", &UiGroup::Alpha);
}

}  // namespace engine
