#pragma once
// Switches the material of every skinned sprite renderer of a figure at once
// (for example to an outlined material while it is highlighted). The list is
// collected when the component is created; renderers added later join it on
// the next UpdateSpriteRendererList().
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedSpriteRenderer.h"

class SetAllChildrenSkinnedSpriteMaterial : public engine::Component {
    TQ_REFLECT(SetAllChildrenSkinnedSpriteMaterial)
public:
    // On the object and its descendants, inactive ones included.
    std::vector<engine::Ref<engine::SkinnedSpriteRenderer>> sprites;

    void UpdateSpriteRendererList();
    // Sets the shared material of each listed renderer, in list order.
    void SetAllSpriteRenderersMaterial(std::shared_ptr<engine::Material> material);

protected:
    void OnCreated() override;
};
