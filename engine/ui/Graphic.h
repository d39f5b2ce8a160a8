#pragma once
// Base of the UI's visible elements (images, texts). A graphic fills its
// object's rect transform; its drawn colour is `color` times the tint of a
// button that targets it, with the alpha of the canvas groups above it.
//
// A graphic with `raycastTarget` is what the pointer hits in the UI. It keeps
// every pointer event from reaching the world behind it and hands the event
// to the nearest handler of that kind on its object or above it that is not
// a graphic itself (a button, a scroll view, a draggable element). So a drag
// that starts on a button in a scroll view scrolls, and costs the tap.
#include "engine/base/Color.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/IScreenPointerTarget.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/DrawList.h"

namespace engine {

class UiRect;

// What drawing a graphic needs from the pass that walks the canvas.
struct UiDrawState {
    float canvasScale = 1;
    bool clipped = false;
    Rect clip;
};

class Graphic : public Component,
                public IScreenPointerTarget,
                public IPointerPressHandler,
                public IPointerReleaseHandler,
                public IPointerTapHandler,
                public IDragStartHandler,
                public IDragMoveHandler,
                public IDragEndHandler {
    TQ_REFLECT(Graphic)
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void SetColor(Color value) { color = value; }
    void SetAlpha(float alpha) { color.a = alpha; }
    float Alpha() const { return color.a; }

    // Set by a button for its state (normal, pressed, disabled...).
    Color tint = Color::White();
    // color × tint, alpha × the canvas groups above.
    Color DrawnColor() const;

    UiRect* GetUiRect() const;
    // The object's rect transform on screen; an empty rectangle without one.
    Rect ScreenRect() const override;
    // A raycast target of a live canvas, inside the viewports of the scroll
    // views above it, under canvas groups that let raycasts through.
    bool ContainsScreenPoint(Vector2 point) const override;
    // The sorting order of its canvas.
    int ScreenOrder() const override;

    void OnPointerPressed(const PointerEvent& event) override;
    void OnPointerReleased(const PointerEvent& event) override;
    void OnPointerTapped(const PointerEvent& event) override;
    void OnDragStarted(const PointerEvent& event) override;
    void OnDragMoved(const PointerEvent& event) override;
    void OnDragEnded(const PointerEvent& event) override;

    // Adds what the graphic shows; `state` carries the canvas scale and clip.
    virtual void AppendDrawItems(DrawList& list, const UiDrawState& state) const = 0;

protected:
    DrawItem MakeItem(DrawKind kind, const UiDrawState& state) const;

private:
    template <class Handler>
    Handler* NearestHandler() const;
};

}  // namespace engine
