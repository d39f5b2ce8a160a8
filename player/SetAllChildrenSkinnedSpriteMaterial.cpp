/*
 * Gives one shared material to the skinned sprite renderers below its object. The list is
 * collected at creation and reused, so renderers added later are reached only after
 * UpdateSpriteRendererList runs again. Designer events enter through a wrapper that loads the
 * material by name and hands it to the typed method.
 */
#include "player/SetAllChildrenSkinnedSpriteMaterial.h"

#include <string>

#include "engine/object/EngineContext.h"
#include "engine/content/Asset.h"
#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"

void SetAllChildrenSkinnedSpriteMaterial::OnCreated() { UpdateSpriteRendererList(); }

void SetAllChildrenSkinnedSpriteMaterial::UpdateSpriteRendererList() {
    // Starting from an empty list keeps a repeated call from holding a renderer twice.
    sprites.clear();
    for (engine::SkinnedSpriteRenderer* renderer :
         Object().FindComponentsInDescendants<engine::SkinnedSpriteRenderer>(true))
        sprites.push_back(renderer->SelfRef<engine::SkinnedSpriteRenderer>());
}

void SetAllChildrenSkinnedSpriteMaterial::SetAllSpriteRenderersMaterial(std::shared_ptr<engine::Material> material) {
    for (const auto& sprite : sprites)
        if (engine::SkinnedSpriteRenderer* renderer = sprite.Get()) renderer->SetSharedMaterial(material);
}

namespace {
// Designer events name the material asset; an unknown name changes nothing.
void SetAllSpriteRenderersMaterialByName(SetAllChildrenSkinnedSpriteMaterial& self, std::string materialName) {
    auto material = self.GetEngine().Service<engine::AssetLibrary>().Load<engine::Material>(materialName);
    if (!material) {
        engine::Log::Error("SetAllChildrenSkinnedSpriteMaterial '" + self.Object().Path() + "': " + material.Message());
        return;
    }
    self.SetAllSpriteRenderersMaterial(*material);
}
}  // namespace

TQ_REGISTER_COMPONENT(SetAllChildrenSkinnedSpriteMaterial, engine::Component) {
    type.Field("sprites", &SetAllChildrenSkinnedSpriteMaterial::sprites);
    type.Operation("UpdateSpriteRendererList", &SetAllChildrenSkinnedSpriteMaterial::UpdateSpriteRendererList);
    // Bound to the wrapper under the method's name, because the event's argument is a string.
    type.Operation("SetAllSpriteRenderersMaterial", &SetAllSpriteRenderersMaterialByName);
}
