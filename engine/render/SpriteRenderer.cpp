/*
 * Chooses between a shared material and a private copy, and enters the sprite in the Renderer
 * service while the component is enabled.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/object/EngineContext.h"
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<Material> SpriteRenderer::SharedMaterial() const {
    // The copy wins over the shared material, and the default stands in when neither is set.
    if (instance) return instance;
    return material ? material : Material::Default();
}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    // Without this the old copy would go on hiding the new material.
    instance.reset();
}

std::shared_ptr<Material> SpriteRenderer::GetMaterial() {
    // Cloned once; later calls return the same copy, so changes made to it last.
    if (!instance) instance = (material ? material : Material::Default())->Clone();
    return instance;
}

void SpriteRenderer::OnEnabled() { GetEngine().Service<Renderer>().AddSprite(*this); }

void SpriteRenderer::OnDisabled() {
    // Without a Renderer service there is no list to leave.
    if (Renderer* renderer = GetEngine().FindService<Renderer>()) renderer->RemoveSprite(*this);
}

TQ_REGISTER_COMPONENT(SpriteRenderer, engine::Component) {
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("color", &SpriteRenderer::color);
    type.Field("flipX", &SpriteRenderer::flipX);
    type.Field("flipY", &SpriteRenderer::flipY);
    type.Field("sortingLayerName", &SpriteRenderer::sortingLayerName);
    type.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    type.Field("material", &SpriteRenderer::material);
    type.Operation("SetAlpha", &SpriteRenderer::SetAlpha);
    type.Property("Alpha", &SpriteRenderer::Alpha);
}

}  // namespace engine
