#pragma once
// A sprite: a rectangle of a texture with a pivot and a scale in pixels per
// world unit. data/sprites/<name>.json describes one region of a sheet:
//   {"texture": "hat_sheet", "rect": [0, 0, 32, 32], "pivot": [0.5, 0], "pixelsPerUnit": 100,
//    "border": [8, 8, 8, 8]}
// ("rect" in pixels from the image's top-left corner; "pivot" 0..1 from the
// rectangle's bottom-left; an SVG's rect counts pixels of its natural size;
// "border" [left, bottom, right, top] in pixels: the corners a UI image
// keeps at their size while it stretches the edges and the middle).
// Without a .json, data/sprites/<name>.svg (or .png) is a sprite of the
// whole image, pivot at its centre.
#include <memory>

#include "engine/content/Asset.h"
#include "engine/base/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Asset {
    TQ_REFLECT(Sprite)
public:
    std::shared_ptr<Texture> texture;
    // Pixels of the texture, from its top-left corner.
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    // Pixels of the rect kept unstretched at each side (UI images draw it in nine pieces).
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    } border;
    bool HasBorder() const { return border.left > 0 || border.bottom > 0 || border.right > 0 || border.top > 0; }

    // Width and height in world units.
    Vector2 WorldSize() const { return rect.Size() / pixelsPerUnit; }

    // A sprite made by code; rect none means the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect* rect = nullptr,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // Reads the description of sprite `name`; `label` names the file.
    static Result<std::shared_ptr<Sprite>> FromJson(const Json& root, const std::string& label, EngineContext& engine);
};

}  // namespace engine
