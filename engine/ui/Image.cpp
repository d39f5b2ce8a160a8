/*
 * Turns an image into draw items: one for a plain rectangle or simple sprite, up to nine for a
 * bordered sprite. AppendDrawItems starts from the shared item of Graphic, adds texture and
 * source, fits the rectangle if asked, and drops what would be invisible. Only then does it choose
 * between one piece and slicing.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

namespace {
// The nine pieces of a bordered sprite over `item.rect`, row by row from the top.
void AppendSliced(DrawList& list, const DrawItem& item, const Sprite& sprite, float canvasScale) {
    const Sprite::Border& b = sprite.border;
    // Screen pixels per sprite pixel: canvas scale 2 with 200 pixels per unit gives 1.
    float scale = canvasScale * 100 / sprite.pixelsPerUnit;
    // A rect smaller than its corners shrinks them all alike.
    if (b.left + b.right > 0) scale = std::min(scale, item.rect.width / (b.left + b.right));
    // With 20 + 20 border pixels, scale 2 and a height of 60, the scale falls to 1.5: the corners
    // take 30 each and the middle row has no height. The test also avoids dividing by a zero
    // border.
    if (b.bottom + b.top > 0) scale = std::min(scale, item.rect.height / (b.bottom + b.top));
    const Rect& s = sprite.rect;
    // Columns and rows: in the texture (x right, y down) and on screen (x right, y up).
    const float sourceX[4] = {s.x, s.x + b.left, s.x + s.width - b.right, s.x + s.width};
    const float sourceY[4] = {s.y, s.y + b.top, s.y + s.height - b.bottom, s.y + s.height};
    const Rect& r = item.rect;
    const float screenX[4] = {r.x, r.x + b.left * scale, r.x + r.width - b.right * scale, r.x + r.width};
    // Listed from the top down although y points up, so row 0 is the top row here and in sourceY.
    const float screenY[4] = {r.y + r.height, r.y + r.height - b.top * scale, r.y + b.bottom * scale, r.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const float sw = sourceX[column + 1] - sourceX[column], sh = sourceY[row + 1] - sourceY[row];
            const float w = screenX[column + 1] - screenX[column], h = screenY[row] - screenY[row + 1];
            // Drops empty pieces, such as the left column of a sprite without a left border.
            if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) continue;
            DrawItem piece = item;
            piece.source = {sourceX[column], sourceY[row], sw, sh};
            piece.rect = {screenX[column], screenY[row + 1], w, h};
            piece.rasterScale = scale;
            list.items.push_back(std::move(piece));
        }
}
}  // namespace

void Image::AppendDrawItems(DrawList& list, const UiDrawState& state) const {
    DrawItem item = MakeItem(DrawKind::Sprite, state);
    if (sprite && sprite->texture) {
        item.texture = sprite->texture;
        item.source = sprite->rect;
        if (preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0 && item.rect.height > 0) {
            // The smaller ratio fits both ways: a 100 by 50 sprite in a 200 by 200 rectangle gets
            // scale 2 and becomes 200 by 100, centred.
            float scale = std::min(item.rect.width / sprite->rect.width, item.rect.height / sprite->rect.height);
            Vector2 size = sprite->rect.Size() * scale;
            Vector2 center = item.rect.Center();
            item.rect = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
        }
    }
    if (item.color.a <= 0 || item.rect.width <= 0 || item.rect.height <= 0) return;
    // The texture is set only from a non-null sprite, so testing it first guards the access to
    // sprite.
    if (item.texture && sprite->HasBorder() && !preserveAspect)
        AppendSliced(list, item, *sprite, state.canvasScale);
    else
        list.items.push_back(std::move(item));
}

TQ_REGISTER_COMPONENT(Image, engine::Graphic) {
    type.Field("sprite", &Image::sprite);
    type.Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine
