#pragma once
// The scene's navigation root: owns the level's navigation surfaces and
// rebuilds their meshes on request. Requests are coalesced: Rebuild() only
// marks the mesh dirty, and one rebuild runs after all of the frame's
// updates, however many objects came to rest or started moving in it.
#include <vector>

#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/navigation/NavSurface.h"

class NavigationController : public engine::Component {
    TQ_REFLECT(NavigationController)
public:
    // The newest root created; reads as none once it is destroyed.
    static inline engine::Ref<NavigationController> Instance;

    // The rebuild happens after the current frame's updates.
    void Rebuild();
    // Rebuilds every surface now, in order.
    void RebuildInstantly();

    // The active surfaces on this object and its descendants when it was
    // created; surfaces added later are not collected.
    std::vector<engine::Ref<engine::NavSurface>> navSurfaces;

protected:
    void OnCreated() override;
    void OnAfterFrame() override;

private:
    bool rebuild = false;
};
