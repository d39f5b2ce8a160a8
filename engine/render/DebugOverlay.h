#pragma once
// The debug overlay (F1 in the window): the navigation mesh's polygons, the
// agents' paths, and the outlines of the 2D colliders (solid ones green,
// triggers cyan), drawn over everything while the renderer's overlayEnabled
// is on. Made once per engine by the window.
#include "engine/object/EngineService.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

namespace engine {

class DebugOverlay : public EngineService {
public:
    explicit DebugOverlay(EngineContext& engine);

    void AppendDrawItems(DrawList& list, const RenderView& view);

    Color colliderColor{0.2f, 1.0f, 0.3f, 1};
    Color triggerColor{0.2f, 0.9f, 1.0f, 1};
    Color navMeshColor{0.35f, 0.45f, 1.0f, 0.6f};
    Color pathColor{1.0f, 0.6f, 0.1f, 1};
};

}  // namespace engine
