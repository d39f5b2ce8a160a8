/*
 * Turns anchors, pivot and size delta into a rectangle, resolving sizes up through the parents to
 * the canvas or the screen. The transform holds the real position, while lastReference and
 * lastParent record what it was last measured against. SetAnchoredPosition writes both sides;
 * FollowAnchors later shifts the transform by however far the reference has moved since.
 */
#include "engine/ui/UiRect.h"

#include <cmath>

#include "engine/object/EngineContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

Vector2 ScreenSizeOf(const Component& component) { return component.GetEngine().Service<Renderer>().ScreenSize(); }
}  // namespace

Rect UiRect::ParentRect() const {
    const SceneObject* parent = Object().Parent();
    // Children of the canvas object measure from the canvas rectangle, which starts at (0, 0), not
    // from a pivot-relative one.
    if (parent && !parent->FindComponent<Canvas>())
        if (const UiRect* rect = parent->FindComponent<UiRect>()) return rect->LocalRect();
    if (const Canvas* canvas = Canvas::RootOf(Object())) return canvas->CanvasRect(ScreenSizeOf(*this));
    Vector2 screen = ScreenSizeOf(*this);
    return {0, 0, screen.x, screen.y};
}

// With anchors 0..1 in a parent 400 wide, a sizeDelta of -20 gives 380; equal anchors leave
// sizeDelta alone.
Vector2 UiRect::Size() const { return Mul(ParentRect().Size(), anchorMax - anchorMin) + sizeDelta; }

void UiRect::SetSize(Vector2 size) { sizeDelta = size - Mul(ParentRect().Size(), anchorMax - anchorMin); }

Rect UiRect::LocalRect() const {
    Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 UiRect::AnchorReference() const {
    Rect parent = ParentRect();
    // Anchors 0.2..0.6 with pivot 0.5 give 0.4, so a parent spanning -100..100 puts the reference
    // at -20.
    Vector2 anchor = anchorMin + Mul(anchorMax - anchorMin, pivot);
    return parent.Min() + Mul(parent.Size(), anchor);
}

Vector2 UiRect::AnchoredPosition() const { return GetTransform().LocalPosition().XY() - AnchorReference(); }

void UiRect::SetAnchoredPosition(Vector2 position) {
    Vector2 reference = AnchorReference();
    Transform& transform = GetTransform();
    transform.SetLocalPosition({reference + position, transform.LocalPosition().z});
    lastReference = reference;
    lastParent = Object().Parent();
    anchoredPosition = position;
    baselined = true;
}

Rect UiRect::ScreenRect() const {
    const Transform& transform = GetTransform();
    Vector2 origin = transform.Position().XY();
    Vector3 scale = transform.LossyScale();
    Rect local = LocalRect();
    // Absolute scales keep a mirrored object's width and height from turning negative.
    float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    return {origin.x + local.x * sx, origin.y + local.y * sy, local.width * sx, local.height * sy};
}

void UiRect::OnCreated() {
    SetAnchoredPosition(anchoredPosition);
    moved.Start(GetTransform(), GetEngine().Service<UiSystem>().MovedRects());
}

void UiRect::FollowAnchors() {
    // Before creation the file's anchored position has not been applied yet.
    if (!baselined) return;
    Vector2 reference = AnchorReference();
    const SceneObject* parent = Object().Parent();
    // Moved to another parent, or placed by a layout: the position is already
    // right there, only the reference starts again.
    if (parent == lastParent && !placed && reference != lastReference) {
        // Adding the difference, instead of reapplying anchoredPosition, keeps moves game code
        // made since the last pass. If the reference goes from 800 to 1000, the object moves by
        // 200.
        Transform& transform = GetTransform();
        Vector3 local = transform.LocalPosition();
        transform.SetLocalPosition({local.XY() + (reference - lastReference), local.z});
    }
    // The baseline is renewed even when no shift was made, and `placed` counts for one pass only.
    lastReference = reference;
    lastParent = parent;
    placed = false;
    anchoredPosition = GetTransform().LocalPosition().XY() - reference;
}

void UiRect::MarkPlaced() { placed = true; }

TQ_REGISTER_COMPONENT(UiRect, engine::Component) {
    type.Field("anchorMin", &UiRect::anchorMin);
    type.Field("anchorMax", &UiRect::anchorMax);
    type.Field("pivot", &UiRect::pivot);
    type.Field("anchoredPosition", &UiRect::anchoredPosition);
    type.Field("sizeDelta", &UiRect::sizeDelta);
}

}  // namespace engine
