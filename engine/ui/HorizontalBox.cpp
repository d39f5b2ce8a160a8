/*
 * Lays out a row in two passes: the first gathers the children and sums their widths, the second
 * places them from left to right. The total must be known before placing starts, because both the
 * fitted width and the aligned start depend on it.
 */
#include "engine/ui/HorizontalBox.h"

#include <vector>

#include "engine/object/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

void HorizontalBox::Arrange() {
    UiRect* own = Object().FindComponent<UiRect>();
    if (!own) return;
    std::vector<UiRect*> row;
    for (const auto& child : Object().Children())
        if (child->ActiveSelf() && !child->IsDestroyPending())
            if (UiRect* rect = child->FindComponent<UiRect>()) row.push_back(rect);

    // Gaps lie only between children: three of width 50 with spacing 10 make 170. Padding is not
    // included.
    float contentWidth = 0;
    for (const UiRect* rect : row) contentWidth += rect->Size().x;
    if (!row.empty()) contentWidth += spacing * static_cast<float>(row.size() - 1);
    if (fitWidthToContent) own->SetSize({contentWidth + paddingLeft + paddingRight, own->Size().y});

    // Read after SetSize, so the alignment below works with the fitted width.
    const Rect area = own->LocalRect();
    const Vector2 align = AnchorFraction(childAlignment);
    const float innerWidth = area.width - paddingLeft - paddingRight;
    const float innerHeight = area.height - paddingTop - paddingBottom;
    // align.x shares out the leftover width: 120 spare units at 0.5 start the row 60 further
    // right.
    float x = area.x + paddingLeft + (innerWidth - contentWidth) * align.x;
    for (UiRect* rect : row) {
        const Vector2 size = rect->Size();
        const float bottom = area.y + paddingBottom + (innerHeight - size.y) * align.y;
        Transform& transform = rect->GetTransform();
        // The local position is where the child's pivot goes, so the pivot's offset is added to
        // the left and bottom edges; z is kept.
        transform.SetLocalPosition({x + rect->pivot.x * size.x, bottom + rect->pivot.y * size.y,
                                    transform.LocalPosition().z});
        rect->MarkPlaced();
        x += size.x + spacing;
    }
}

TQ_REGISTER_COMPONENT(HorizontalBox, engine::Component) {
    type.Field("paddingLeft", &HorizontalBox::paddingLeft);
    type.Field("paddingRight", &HorizontalBox::paddingRight);
    type.Field("paddingTop", &HorizontalBox::paddingTop);
    type.Field("paddingBottom", &HorizontalBox::paddingBottom);
    type.Field("spacing", &HorizontalBox::spacing);
    type.Field("childAlignment", &HorizontalBox::childAlignment);
    type.Field("fitWidthToContent", &HorizontalBox::fitWidthToContent);
}

}  // namespace engine
