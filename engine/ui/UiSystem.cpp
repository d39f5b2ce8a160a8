/*
 * Keeps the registered canvases and buttons, lays out the UI, fills the draw list, hit-tests
 * points and moves the input focus. Layout, drawing, raycasts and focus steps share Walk, which
 * visits active objects parent first, canvas by canvas in sorting order. Drawing and raycasts call
 * LayOutIfChanged beforehand, so they work on current positions.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/object/EngineContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalBox.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/ScrollView.h"

namespace engine {

// `state` lives on the walk's stack, so a visitor must not keep a Visit after it returns.
struct UiSystem::Visit {
    const SceneObject& object;
    const UiDrawState& state;
};

UiSystem::UiSystem(EngineContext& engine) : EngineService(engine) {
    // The lambda holds a plain `this`, so the system has to live as long as the renderer can run
    // the pass.
    engine.Service<Renderer>().AddPass(0, [this](DrawList& list, const RenderView& view) { AppendDrawItems(list, view); });
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Forces a full layout at the next draw or raycast, even if nothing else changed.
    laidOut = false;
    Ref<Canvas> ref = canvas.SelfRef<Canvas>();
    if (std::find(canvases.begin(), canvases.end(), ref) == canvases.end()) canvases.push_back(ref);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    laidOut = false;
    std::erase(canvases, canvas.SelfRef<Canvas>());
}

void UiSystem::AddButton(Button& button) {
    Ref<Button> ref = button.SelfRef<Button>();
    if (std::find(buttons.begin(), buttons.end(), ref) == buttons.end()) buttons.push_back(ref);
}

void UiSystem::RemoveButton(Button& button) {
    std::erase(buttons, button.SelfRef<Button>());
    // Drops the focus with the button, so SubmitSelected cannot click one that was removed.
    if (selected.Get() == &button) selected = {};
}

std::vector<Canvas*> UiSystem::RootCanvases() {
    std::erase_if(canvases, [](const Ref<Canvas>& ref) { return ref.IsNone(); });
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases)
        if (ref->IsRunning() && ref->IsRoot()) roots.push_back(ref.Get());
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // std::sort is not stable; the creation index gives canvases of equal sorting order a
        // fixed order.
        return a->CreationIndex() < b->CreationIndex();
    });
    return roots;
}

template <class F>
void UiSystem::Walk(F&& visit) {
    const Vector2 screen = engine.Service<Renderer>().ScreenSize();
    for (Canvas* canvas : RootCanvases()) {
        UiDrawState root;
        root.canvasScale = canvas->ScaleFactor(screen);
        auto walk = [&](auto& self, const SceneObject& object, const UiDrawState& state) -> void {
            // Returning here skips the whole subtree, not just this object.
            if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
            // The visit comes before the viewport and the children are read, so a layout visitor
            // has finished with the parent by then.
            visit(Visit{object, state});
            UiDrawState inner = state;
            if (const ScrollView* scroll = object.FindComponent<ScrollView>(); scroll && scroll->IsRunning())
                if (const UiRect* view = scroll->Viewport()) {
                    // The clip applies to the children, not to the scroll view's own object.
                    // Nested viewports intersect: 0..100 inside 50..200 leaves 50..100.
                    inner.clip = state.clipped ? Rect::Intersect(state.clip, view->ScreenRect()) : view->ScreenRect();
                    inner.clipped = true;
                }
            for (const auto& child : object.Children()) self(self, *child, inner);
        };
        walk(walk, canvas->Object(), root);
    }
}

void UiSystem::LayOutIfChanged() {
    if (laidOut && movedRects.Empty() && laidOutStamp == engine.ContentVersion() &&
        laidOutScreen == engine.Service<Renderer>().ScreenSize()) {
        // A button's state can change without any layout change, so tints are refreshed on the
        // short path too.
        RefreshButtons();
        return;
    }
    UpdateLayout();
}

void UiSystem::UpdateLayout() {
    const Vector2 screen = engine.Service<Renderer>().ScreenSize();
    // The pass's own moves are what it leaves in place, not changes to follow.
    movedRects.SetPaused(true);
    // Canvas scales are set before the walk because ScreenRect, used for the viewport clips,
    // depends on them.
    for (Canvas* canvas : RootCanvases()) {
        Transform& transform = canvas->GetTransform();
        float scale = canvas->ScaleFactor(screen);
        transform.SetLocalPosition({0, 0, transform.LocalPosition().z});
        transform.SetLocalScale({scale, scale, 1});
    }
    Walk([](const Visit& at) {
        // The rectangle follows its anchors before its row is arranged. The row's children are
        // visited afterwards, so a MarkPlaced from the row is still set when their FollowAnchors
        // runs.
        if (UiRect* rect = at.object.FindComponent<UiRect>())
            rect->FollowAnchors();
        if (HorizontalBox* row = at.object.FindComponent<HorizontalBox>(); row && row->IsRunning())
            row->Arrange();
    });
    movedRects.SetPaused(false);
    movedRects.Clear();
    laidOut = true;
    // Read after the walk, so a version change caused by the pass itself does not trigger another
    // layout.
    laidOutStamp = engine.ContentVersion();
    laidOutScreen = screen;
    RefreshButtons();
}

void UiSystem::RefreshButtons() {
    std::erase_if(buttons, [](const Ref<Button>& ref) { return ref.IsNone(); });
    for (const Ref<Button>& button : buttons) button->RefreshTint();
}

void UiSystem::AppendDrawItems(DrawList& list, const RenderView&) {
    LayOutIfChanged();
    Walk([&list](const Visit& at) {
        for (Graphic* graphic : at.object.FindComponents<Graphic>())
            if (graphic->IsRunning()) graphic->AppendDrawItems(list, at.state);
    });
}

std::vector<Graphic*> UiSystem::Raycast(Vector2 screenPoint) {
    LayOutIfChanged();
    std::vector<Graphic*> hits;
    Walk([&](const Visit& at) {
        for (Graphic* graphic : at.object.FindComponents<Graphic>())
            if (graphic->IsRunning() && graphic->ContainsScreenPoint(screenPoint)) hits.push_back(graphic);
    });
    // The walk runs in drawing order, back to front; reversing it puts the topmost graphic first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void UiSystem::SetSelected(Button* button) {
    Button* previous = selected.Get();
    // The focus changes before either tint is refreshed, so both buttons are coloured for the new
    // state. Null clears the focus.
    selected = button ? button->SelfRef<Button>() : Ref<Button>();
    if (previous && previous != button) previous->RefreshTint();
    if (button) button->RefreshTint();
}

void UiSystem::SubmitSelected() {
    if (Button* button = selected.Get()) button->Click();
}

void UiSystem::MoveSelection(int step) {
    std::vector<Button*> order;
    Walk([&order](const Visit& at) {
        for (Button* button : at.object.FindComponents<Button>())
            if (button->IsRunning() && button->IsInteractable()) order.push_back(button);
    });
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), selected.Get());
    std::ptrdiff_t count = static_cast<std::ptrdiff_t>(order.size());
    // Without a current button in the list, a step of 1 goes from -1 to the first button, and a
    // step of -1 goes from 0 to the last.
    std::ptrdiff_t index = at == order.end() ? (step > 0 ? -1 : 0) : at - order.begin();
    // In C++ the remainder of a negative number is not positive, hence the added count: with 3
    // buttons, -1 becomes 2 and 3 becomes 0.
    index = ((index + step) % count + count) % count;
    SetSelected(order[static_cast<std::size_t>(index)]);
}

}  // namespace engine
