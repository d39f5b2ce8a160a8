/*
 * Turns a text component into at most one draw item, skipping empty strings and fully transparent
 * colours, and registers the component's members for reflection.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::AppendDrawItems(DrawList& list, const UiDrawState& state) const {
    if (text.empty()) return;
    DrawItem item = MakeItem(DrawKind::Text, state);
    if (item.color.a <= 0) return;
    item.text = text;
    // Canvas units become pixels here: size 24 at scale 1.5 gives 36.
    item.fontSize = static_cast<float>(fontSize) * state.canvasScale;
    item.alignment = alignment;
    list.items.push_back(std::move(item));
}

TQ_REGISTER_COMPONENT(Text, engine::Graphic) {
    type.Field("text", &Text::text);
    type.Field("fontSize", &Text::fontSize);
    type.Field("alignment", &Text::alignment);
    type.Operation("SetText", &Text::SetText);
    type.Property("Text", &Text::GetText);
}

}  // namespace engine
