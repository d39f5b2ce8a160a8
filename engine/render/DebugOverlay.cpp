/*
 * Registers a pass with the renderer that, while the overlay flag is on, appends navigation
 * polygons, agent paths and collider outlines to the draw list as line items. The shapes are
 * gathered afresh for each list, so nothing is cached between frames, and later items cover
 * earlier ones.
 */
#include "engine/render/DebugOverlay.h"

#include "engine/object/EngineContext.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"

namespace engine {

DebugOverlay::DebugOverlay(EngineContext& engine) : EngineService(engine) {
    // The flag is read each time a list is built, so toggling it shows in the next one. The pass
    // captures this and the renderer has no call to remove it, so the overlay must live as long as
    // lists are built.
    engine.Service<Renderer>().AddPass(100, [this](DrawList& list, const RenderView& view) {
        if (this->engine.Service<Renderer>().overlayEnabled) AppendDrawItems(list, view);
    });
}

namespace {
void AddLines(DrawList& list, const Component& owner, const std::vector<Vector2>& points, bool closed, Color color,
              const RenderView& view) {
    DrawItem item;
    item.kind = DrawKind::Lines;
    item.pass = DrawPass::Overlay;
    item.objectName = owner.Object().Name();
    item.object = owner.Object().SelfRef();
    item.color = color;
    item.closed = closed;
    for (Vector2 point : points) item.points.push_back(view.WorldToScreen(point));
    list.items.push_back(std::move(item));
}
}  // namespace

void DebugOverlay::AppendDrawItems(DrawList& list, const RenderView& view) {
    // The navigation mesh first, so colliders and paths stay readable over it.
    if (Navigation* navigation = engine.FindService<Navigation>()) {
        for (NavSurface* surface : navigation->Surfaces())
            for (const auto& polygon : surface->Polygons()) AddLines(list, *surface, polygon, true, navMeshColor, view);
        for (NavAgent* agent : navigation->Agents())
            if (agent->HasPath()) AddLines(list, *agent, agent->PathCorners(), false, pathColor, view);
    }
    std::vector<std::vector<Vector2>> polygons;
    for (Collider2D* collider : engine.FindAllInScenes<Collider2D>()) {
        if (!collider->IsRunning()) continue;
        // One buffer serves all colliders; emptying it first keeps an earlier collider's outlines
        // out of this one's.
        polygons.clear();
        collider->WorldPolygons(polygons);
        for (const auto& polygon : polygons)
            AddLines(list, *collider, polygon, true, collider->IsTrigger() ? triggerColor : colliderColor, view);
    }
}

}  // namespace engine
