#pragma once
// What one frame shows, in drawing order, in screen pixels (origin at the
// bottom-left). The renderer builds it from the scenes; a backend draws it
// (SDL) or keeps it (headless), so tests read exactly what would be seen.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class SceneObject;
class Texture;

enum class DrawKind { Sprite, Text, Lines };
enum class DrawPass { World, Ui, Overlay };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    DrawPass pass = DrawPass::World;
    std::string objectName;
    Ref<SceneObject> object;

    // Sprite: a region of `texture`, or a plain rectangle of `color` without one.
    std::shared_ptr<const Texture> texture;
    Rect source;  // texture pixels from its top-left corner
    Rect rect;    // where it lands, before rotation
    float rotation = 0;  // degrees counter-clockwise about `pivot`
    Vector2 pivot;
    bool flipX = false;
    bool flipY = false;
    Color color;
    // Outline strength 0..1 of a highlighted sprite, its colour and width in pixels.
    float highlight = 0;
    Color highlightColor;
    float outlineWidth = 0;
    bool clipped = false;
    Rect clip;
    // Screen pixels per source pixel to rasterize an SVG texture at (the
    // pieces of a nine-sliced image share it); 0: from `rect` and `source`.
    float rasterScale = 0;

    // Text: drawn inside `rect` in `color`.
    std::string text;
    float fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;

    // Lines: a polyline of screen points in `color`.
    std::vector<Vector2> points;
    bool closed = false;

    // World sprites: the keys they were sorted by.
    float depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
};

struct DrawList {
    Vector2 screenSize;
    Color background;
    std::vector<DrawItem> items;

    // The first item of an object by name, or none.
    const DrawItem* Find(const std::string& objectName) const;
    // Position of that item in drawing order, or -1.
    int IndexOf(const std::string& objectName) const;
    // Object names in drawing order, for one pass.
    std::vector<std::string> Names(DrawPass pass) const;
};

}  // namespace engine
