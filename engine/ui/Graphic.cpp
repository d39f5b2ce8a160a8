/*
 * Supplies what UI elements share: drawn colour, hit test, pointer routing and the common part of
 * a draw item. The screen rectangle comes from the UiRect on the same object, the order from the
 * root canvas above it. Each pointer method looks up its own kind of handler, so a press can reach
 * a button while a drag from the same touch reaches a scroll view higher up.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

Color Graphic::DrawnColor() const {
    Color drawn = Multiply(color, tint);
    // Only alpha takes the groups' share: colour alpha 0.8, tint alpha 0.5 and groups at 0.5 give
    // 0.2.
    drawn.a *= UiGroup::AlphaOf(Object());
    return drawn;
}

UiRect* Graphic::GetUiRect() const { return Object().FindComponent<UiRect>(); }

Rect Graphic::ScreenRect() const {
    const UiRect* rect = GetUiRect();
    return rect ? rect->ScreenRect() : Rect{};
}

bool Graphic::ContainsScreenPoint(Vector2 point) const {
    if (!raycastTarget || !ScreenRect().Contains(point)) return false;
    const Canvas* canvas = Canvas::RootOf(Object());
    if (!canvas || !canvas->IsRunning()) return false;
    // Starts at the parent, so a scroll view on the graphic's own object does not clip it. With
    // nested scroll views the point must lie in the viewport of each running one.
    for (const SceneObject* at = Object().Parent(); at; at = at->Parent())
        if (const ScrollView* scroll = at->FindComponent<ScrollView>(); scroll && scroll->IsRunning())
            if (const UiRect* viewport = scroll->Viewport(); viewport && !viewport->ContainsScreenPoint(point))
                return false;
    return UiGroup::AllowsRaycasts(Object());
}

int Graphic::ScreenOrder() const {
    const Canvas* canvas = Canvas::RootOf(Object());
    return canvas ? canvas->sortingOrder : 0;
}

// Graphics are skipped because Graphic implements these handler interfaces itself: without that
// test the search would find this very graphic and the pointer method would call itself endlessly.
// Components that are not running or await destruction are passed over, and the climb goes on to
// the next candidate.
template <class Handler>
Handler* Graphic::NearestHandler() const {
    for (const SceneObject* at = &Object(); at; at = at->Parent())
        for (const auto& component : at->Components())
            if (component->IsRunning() && !component->IsDestroyPending() &&
                !dynamic_cast<const Graphic*>(component.get()))
                if (auto* handler = dynamic_cast<Handler*>(component.get())) return handler;
    return nullptr;
}

void Graphic::OnPointerPressed(const PointerEvent& event) {
    if (auto* handler = NearestHandler<IPointerPressHandler>()) handler->OnPointerPressed(event);
}

void Graphic::OnPointerReleased(const PointerEvent& event) {
    if (auto* handler = NearestHandler<IPointerReleaseHandler>()) handler->OnPointerReleased(event);
}

void Graphic::OnPointerTapped(const PointerEvent& event) {
    if (auto* handler = NearestHandler<IPointerTapHandler>()) handler->OnPointerTapped(event);
}

void Graphic::OnDragStarted(const PointerEvent& event) {
    if (auto* handler = NearestHandler<IDragStartHandler>()) handler->OnDragStarted(event);
}

void Graphic::OnDragMoved(const PointerEvent& event) {
    if (auto* handler = NearestHandler<IDragMoveHandler>()) handler->OnDragMoved(event);
}

void Graphic::OnDragEnded(const PointerEvent& event) {
    if (auto* handler = NearestHandler<IDragEndHandler>()) handler->OnDragEnded(event);
}

DrawItem Graphic::MakeItem(DrawKind kind, const UiDrawState& state) const {
    DrawItem item;
    item.kind = kind;
    item.pass = DrawPass::Ui;
    item.objectName = Object().Name();
    item.object = Object().SelfRef();
    item.rect = ScreenRect();
    item.pivot = item.rect.Center();
    item.color = DrawnColor();
    item.clipped = state.clipped;
    item.clip = state.clip;
    return item;
}

TQ_REGISTER_COMPONENT(Graphic, engine::Component) {
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
    type.Operation("SetAlpha", &Graphic::SetAlpha);
    type.Property("Alpha", &Graphic::Alpha);
}

}  // namespace engine
