#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::AppendDrawItems(DrawList& list, const UiDrawState& state) const {
    DrawItem item = MakeItem(DrawKind::Sprite, state);
    if (sprite && sprite->texture) {
        item.texture = sprite->texture;
        item.source = sprite->rect;
        if (preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0 && item.rect.height > 0) {
            float scale = std::min(item.rect.width / sprite->rect.width, item.rect.height / sprite->rect.height);
            Vector2 size = sprite->rect.Size() * scale;
            Vector2 center = item.rect.Center();
            item.rect = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
        }
    }
    if (item.color.a <= 0 || item.rect.width <= 0 || item.rect.height <= 0) return;
    list.items.push_back(std::move(item));
}

TQ_REGISTER_COMPONENT(Image, engine::Graphic) {
    type.Field("sprite", &Image::sprite);
    type.Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine
