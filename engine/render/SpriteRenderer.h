#pragma once
// Draws a sprite at its object's position in the world. The world is drawn
// far to near (larger z first), then by sorting layer, then by order in
// layer. Each renderer draws its shared material until GetMaterial() is
// called; from then on it draws its own copy, so changing a parameter
// there never changes other renderers of the same material.
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
    TQ_REFLECT(SpriteRenderer)
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // A name of the project's sorting layers ("Default" when unknown).
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // The material drawn now: the renderer's own copy once it has one.
    std::shared_ptr<Material> SharedMaterial() const;
    // Draws `material` (shared with whoever else uses it); drops the own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy, made from the shared material on first use.
    std::shared_ptr<Material> GetMaterial();
    bool HasOwnMaterial() const { return instance != nullptr; }

    void SetAlpha(float alpha) { color.a = alpha; }
    float Alpha() const { return color.a; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Renderer;

    std::shared_ptr<Material> material;
    std::shared_ptr<Material> instance;
    // Where the renderer lists it while it is enabled.
    std::size_t rendererSlot = 0;
};

}  // namespace engine
