#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
const std::vector<std::string> kDefaultSortingLayers = {"Background", "Default", "Forground"};

struct WorldEntry {
    DrawItem item;
    std::uint64_t creation;
};
}  // namespace

Renderer::Renderer(EngineContext& engine) : EngineService(engine), backend(std::make_unique<HeadlessRenderBackend>()) {}

const std::vector<std::string>& Renderer::SortingLayers() const {
    const auto& project = engine.GetProject().sortingLayers;
    return project.empty() ? kDefaultSortingLayers : project;
}

int Renderer::SortingLayerIndex(const std::string& name) {
    const auto& layers = SortingLayers();
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it != layers.end()) return static_cast<int>(it - layers.begin());
    if (warnedLayers.insert(name).second)
        Log::Warning("Sorting layer '" + name + "' does not exist; drawn as 'Default'");
    auto fallback = std::find(layers.begin(), layers.end(), "Default");
    return fallback == layers.end() ? 0 : static_cast<int>(fallback - layers.begin());
}

Vector2 Renderer::ScreenSize() const { return engine.Service<Screen>().Size(); }

void Renderer::SetScreenSize(Vector2 size) { engine.Service<Screen>().SetSize(size); }

RenderView Renderer::View() const {
    RenderView view;
    view.screenSize = ScreenSize();
    if (const Camera* camera = engine.Service<Screen>().ViewCamera()) {
        const Transform& transform = camera->GetTransform();
        view.cameraPosition = transform.Position().XY();
        view.cameraZ = transform.Position().z;
        view.rotation = transform.RotationZ();
        view.orthographicSize = camera->orthographicSize;
        view.nearClipPlane = camera->nearClipPlane;
        view.farClipPlane = camera->farClipPlane;
        view.background = camera->backgroundColor;
    }
    return view;
}

void Renderer::AddPass(int order, Pass pass) {
    auto at = std::upper_bound(passes.begin(), passes.end(), order,
                               [](int value, const OrderedPass& p) { return value < p.order; });
    passes.insert(at, OrderedPass{order, std::move(pass)});
}

std::unique_ptr<RenderBackend> Renderer::SetBackend(std::unique_ptr<RenderBackend> next) {
    std::swap(backend, next);
    if (!backend) backend = std::make_unique<HeadlessRenderBackend>();
    return next;
}

// Enable and disable steps come in pairs, so a renderer is never listed twice.
// Without draws (headless, or scenes loaded one after another) the gaps are
// closed here once they are half the list, so the list stays within twice
// what is enabled; an unloaded scene's gaps are then closed by the next
// scene's first sprite, in one pass over emptied slots.
void Renderer::AddSprite(SpriteRenderer& sprite) {
    if (gaps > sprites.size() / 2) CloseGaps();
    sprite.rendererSlot = sprites.size();
    sprites.push_back(sprite.TypedRef(sprite));
}

// The slot is emptied, not erased: a scene's thousands of sprites leave in
// linear time, and the next draw list closes the gaps in one pass.
void Renderer::RemoveSprite(SpriteRenderer& sprite) {
    if (sprite.rendererSlot >= sprites.size() || sprites[sprite.rendererSlot].Get() != &sprite) return;
    sprites[sprite.rendererSlot].Reset();
    ++gaps;
}

void Renderer::CloseGaps() {
    std::erase_if(sprites, [](const Ref<SpriteRenderer>& ref) { return ref.IsNone(); });
    for (std::size_t i = 0; i < sprites.size(); ++i) sprites[i].Get()->rendererSlot = i;
    gaps = 0;
}

DrawList Renderer::BuildDrawList() {
    RenderView view = View();
    DrawList list;
    list.screenSize = view.screenSize;
    list.background = view.background;
    AppendWorld(list, view);
    for (const OrderedPass& pass : passes) pass.pass(list, view);
    return list;
}

void Renderer::Render() { backend->Draw(BuildDrawList()); }

void Renderer::AppendWorld(DrawList& list, const RenderView& view) {
    CloseGaps();
    const float unit = view.PixelsPerUnit();
    std::vector<WorldEntry> entries;
    entries.reserve(sprites.size());
    for (const Ref<SpriteRenderer>& ref : sprites) {
        SpriteRenderer* renderer = ref.Get();
        if (!renderer->IsRunning() || !renderer->sprite || !renderer->sprite->texture) continue;
        if (renderer->color.a <= 0) continue;
        const Sprite& sprite = *renderer->sprite;
        const Transform& transform = renderer->GetTransform();
        const Vector3 position = transform.Position();
        if (!view.Sees(position.z)) continue;
        const Vector3 scale = transform.LossyScale();

        DrawItem item;
        item.kind = DrawKind::Sprite;
        item.pass = DrawPass::World;
        item.objectName = renderer->Object().Name();
        item.object = renderer->Object().SelfRef();
        item.texture = sprite.texture;
        item.source = sprite.rect;
        item.color = renderer->color;
        // A negative scale mirrors like a flip: how figures turn to face the other way.
        item.flipX = renderer->flipX != (scale.x < 0);
        item.flipY = renderer->flipY != (scale.y < 0);
        const Vector2 size = {sprite.WorldSize().x * std::fabs(scale.x) * unit,
                              sprite.WorldSize().y * std::fabs(scale.y) * unit};
        const Vector2 pivot = {item.flipX ? 1 - sprite.pivot.x : sprite.pivot.x,
                               item.flipY ? 1 - sprite.pivot.y : sprite.pivot.y};
        item.pivot = view.WorldToScreen(position.XY());
        item.rect = {item.pivot.x - pivot.x * size.x, item.pivot.y - pivot.y * size.y, size.x, size.y};
        item.rotation = transform.RotationZ() - view.rotation;

        // Off-screen sprites are left out; the test is generous for rotated ones.
        const float reach = std::hypot(std::max(pivot.x, 1 - pivot.x) * size.x, std::max(pivot.y, 1 - pivot.y) * size.y);
        if (item.pivot.x + reach < 0 || item.pivot.y + reach < 0 || item.pivot.x - reach > view.screenSize.x ||
            item.pivot.y - reach > view.screenSize.y)
            continue;

        std::shared_ptr<Material> material = renderer->SharedMaterial();
        item.highlight = material->HighlightAmount();
        item.highlightColor = material->highlightColor;
        item.outlineWidth = material->OutlineWidth();
        item.depth = position.z;
        item.sortingLayer = SortingLayerIndex(renderer->sortingLayerName);
        item.sortingOrder = renderer->sortingOrder;
        entries.push_back({std::move(item), renderer->CreationIndex()});
    }
    std::sort(entries.begin(), entries.end(), [](const WorldEntry& a, const WorldEntry& b) {
        // A sorting layer lies wholly in front of the layers behind it; depth
        // sorts only within a layer and order.
        if (a.item.sortingLayer != b.item.sortingLayer) return a.item.sortingLayer < b.item.sortingLayer;
        if (a.item.sortingOrder != b.item.sortingOrder) return a.item.sortingOrder < b.item.sortingOrder;
        if (a.item.depth != b.item.depth) return a.item.depth > b.item.depth;
        return a.creation < b.creation;
    });
    for (WorldEntry& entry : entries) list.items.push_back(std::move(entry.item));
}

}  // namespace engine
