#pragma once
// Alpha and interaction over a whole UI subtree: the graphics below are
// drawn with their alpha multiplied by the alpha of every group above them
// (up to a group that ignores its parents), and buttons below take input
// only while every such group is interactable.
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

class UiGroup : public Component {
    TQ_REFLECT(UiGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float value) { alpha = value; }
    float Alpha() const { return alpha; }

    // Over `object` and its ancestors; disabled groups do not count.
    static float AlphaOf(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace engine
