#pragma once
// The screen-space UI: the layout pass (canvases to the screen, rect
// transforms to their anchors, layout groups), drawing over the world,
// finding the UI elements under a screen point, and the input focus.
// The layout pass walks every UI object and looks up its components by type,
// so it runs only when its outcome can differ from the last one's: the
// screen's size, the hierarchy (EngineContext::ContentVersion) or the
// canvases changed, or a UI rectangle's transform (or one above it) was
// moved by something other than the pass. Rectangle and layout fields are
// read from files and not changed while playing; code that changes them
// calls UpdateLayout() itself.
// Canvases draw in `sortingOrder`, each in hierarchy order (parents under
// their children, earlier siblings under later ones).
#include <cstdint>
#include <vector>

#include "engine/object/EngineService.h"
#include "engine/object/TransformWatchList.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class SceneObject;

class UiSystem : public EngineService {
public:
    explicit UiSystem(EngineContext& engine);

    // Brings every rectangle up to date with the screen, now. The frame's end,
    // drawing and hit tests lay out only what changed (see above).
    void UpdateLayout();
    // Where UI rectangles' watches list a move of their transforms.
    TransformWatchList& MovedRects() { return movedRects; }

    // Graphics that take pointer input under a screen point, top-most first
    // (the pointer service finds them itself; this serves the mouse wheel).
    std::vector<Graphic*> Raycast(Vector2 screenPoint);
    // The nearest component of type T on the hit graphic's object or above it.
    template <class T>
    static T* ReceiverOf(const Graphic& hit);

    Button* Selected() const { return selected.Get(); }
    void SetSelected(Button* button);
    // Enter: clicks the focused button. Tab: moves the focus to the next
    // (step 1) or previous (step -1) interactable button on screen.
    void SubmitSelected();
    void MoveSelection(int step);

    void EndOfFrame() override { LayOutIfChanged(); }

    // Called by canvases and buttons as they are enabled and disabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddButton(Button& button);
    void RemoveButton(Button& button);

private:
    struct Visit;
    void LayOutIfChanged();
    std::vector<Canvas*> RootCanvases();
    template <class F>
    void Walk(F&& visit);
    void AppendDrawItems(DrawList& list, const RenderView& view);

    void RefreshButtons();

    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<Button>> buttons;
    Ref<Button> selected;
    // What the last layout pass saw.
    bool laidOut = false;
    std::uint64_t laidOutStamp = 0;
    Vector2 laidOutScreen;
    TransformWatchList movedRects;
};

}  // namespace engine

#include "engine/object/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
T* UiSystem::ReceiverOf(const Graphic& hit) {
    return hit.Object().FindComponentInParents<T>();
}

}  // namespace engine
