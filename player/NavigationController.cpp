/*
 * Collects the navigation surfaces under its object once, at creation, and lets a flag, set by a
 * request and tested after the frame, decide whether their meshes are built again.
 */
#include "player/NavigationController.h"

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"

void NavigationController::OnCreated() {
    Instance = SelfRef<NavigationController>();
    navSurfaces.clear();
    for (engine::NavSurface* surface : Object().FindComponentsInDescendants<engine::NavSurface>())
        navSurfaces.push_back(surface->SelfRef<engine::NavSurface>());
}

void NavigationController::OnAfterFrame() {
    if (rebuild) RebuildInstantly();
}

void NavigationController::Rebuild() { rebuild = true; }

void NavigationController::RebuildInstantly() {
    engine::Log::Info("Rebuilt Navigation");
    for (const auto& surface : navSurfaces)
        if (engine::NavSurface* built = surface.Get()) built->Build();
    // Cleared after a direct call too, so a request still pending from the same frame does not
    // build the meshes a second time.
    rebuild = false;
}

TQ_REGISTER_COMPONENT(NavigationController, engine::Component) {
    type.Field("navSurfaces", &NavigationController::navSurfaces);
    type.Operation("Rebuild", &NavigationController::Rebuild);
    type.Operation("RebuildInstantly", &NavigationController::RebuildInstantly);
}
