/*
 * Measures the active children that have a RectTransform, optionally resizes its own rectangle to
 * them, then sets their local positions one after another. Children are only moved, never resized,
 * so a row wider than the padded area runs over its edges. Without a RectTransform on its own
 * object it does nothing.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Arrange() {
    RectTransform* own = Object().FindComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> row;
    // A child left out here takes up neither width nor a gap, so the row closes up around it.
    for (const auto& child : Object().Children())
        if (child->ActiveSelf() && !child->IsDestroyPending())
            if (RectTransform* rect = child->FindComponent<RectTransform>()) row.push_back(rect);

    float contentWidth = 0;
    for (const RectTransform* rect : row) contentWidth += rect->Size().x;
    if (!row.empty()) contentWidth += spacing * static_cast<float>(row.size() - 1);
    // Padding is added only here: content 170 with 5 on each side gives a width of 180, and the
    // height stays.
    if (fitWidthToContent) own->SetSize({contentWidth + paddingLeft + paddingRight, own->Size().y});

    const Rect area = own->LocalRect();
    const Vector2 align = AnchorFraction(childAlignment);
    const float innerWidth = area.width - paddingLeft - paddingRight;
    const float innerHeight = area.height - paddingTop - paddingBottom;
    // If the row is too wide the leftover is negative, and any align.x above 0 moves the start
    // left of the padding.
    float x = area.x + paddingLeft + (innerWidth - contentWidth) * align.x;
    for (RectTransform* rect : row) {
        const Vector2 size = rect->Size();
        // Each child is aligned by its own height: 40 high in an inner height of 100 at align.y
        // 0.5 sits 30 above the bottom padding.
        const float bottom = area.y + paddingBottom + (innerHeight - size.y) * align.y;
        Transform& transform = rect->GetTransform();
        transform.SetLocalPosition({x + rect->pivot.x * size.x, bottom + rect->pivot.y * size.y,
                                    transform.LocalPosition().z});
        rect->MarkPlaced();
        x += size.x + spacing;
    }
}

TQ_REGISTER_COMPONENT(HorizontalLayoutGroup, engine::Component) {
    type.Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft);
    type.Field("paddingRight", &HorizontalLayoutGroup::paddingRight);
    type.Field("paddingTop", &HorizontalLayoutGroup::paddingTop);
    type.Field("paddingBottom", &HorizontalLayoutGroup::paddingBottom);
    type.Field("spacing", &HorizontalLayoutGroup::spacing);
    type.Field("childAlignment", &HorizontalLayoutGroup::childAlignment);
    type.Field("fitWidthToContent", &HorizontalLayoutGroup::fitWidthToContent);
}

}  // namespace engine
