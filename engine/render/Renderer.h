#pragma once
// Builds each frame's draw list: the world's sprites through the view, by
// sorting layer (back first), then order in layer, then far to near (larger
// z first); then
// the screen-space passes (the UI, the debug overlay) on top. The list goes
// to the backend: a record by default, a window or an image when the window
// runner installs one. Drawing happens after RunFrame, from the app's loop.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/object/EngineService.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/RenderView.h"

namespace engine {

class SpriteRenderer;

class Renderer : public EngineService {
public:
    explicit Renderer(EngineContext& engine);

    // Pixels, the screen service's (the window sets it when it opens and when it is resized).
    Vector2 ScreenSize() const;
    void SetScreenSize(Vector2 size);

    // The project's sorting layers, back first, or Background, Default, Forground.
    const std::vector<std::string>& SortingLayers() const;
    // An unknown name is drawn as "Default", with one warning per name.
    int SortingLayerIndex(const std::string& name);

    // The view of the main camera on the current screen; without a camera,
    // a view of the origin, 5 units up and down.
    RenderView View() const;

    // Screen-space passes run after the world, lower `order` first (UI 0, overlay 100).
    using Pass = std::function<void(DrawList&, const RenderView&)>;
    void AddPass(int order, Pass pass);

    DrawList BuildDrawList();
    // Builds the list and hands it to the backend.
    void Render();
    RenderBackend& Backend() { return *backend; }
    // Returns the backend it replaces.
    std::unique_ptr<RenderBackend> SetBackend(std::unique_ptr<RenderBackend> next);
    // The recording backend while it is the one installed, else none.
    HeadlessRenderBackend* Headless() { return dynamic_cast<HeadlessRenderBackend*>(backend.get()); }

    // The F1 overlay: colliders, the navigation mesh, agent paths.
    bool overlayEnabled = false;

    // Called by sprite renderers as they are enabled and disabled.
    void AddSprite(SpriteRenderer& sprite);
    void RemoveSprite(SpriteRenderer& sprite);

private:
    void AppendWorld(DrawList& list, const RenderView& view);

    std::vector<Ref<SpriteRenderer>> sprites;
    struct OrderedPass {
        int order;
        Pass pass;
    };
    std::vector<OrderedPass> passes;
    std::unique_ptr<RenderBackend> backend;
    std::set<std::string> warnedLayers;
};

}  // namespace engine
