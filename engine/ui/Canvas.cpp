/*
 * Works out how a canvas scales to the screen and which canvas an object belongs to. CanvasRect
 * divides the screen by ScaleFactor, so the factor is pixels per canvas unit. Enabling and
 * disabling add the canvas to UiSystem and remove it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/object/EngineContext.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFactor(Vector2 screenSize) const {
    // Also keeps zero and negative sizes away from the division and the logarithm below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    float byWidth = std::log2(screenSize.x / referenceResolution.x);
    float byHeight = std::log2(screenSize.y / referenceResolution.y);
    // Blending logarithms averages ratios evenly: width ratio 4 and height ratio 1 at 0.5 give 2,
    // not 2.5.
    return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

Rect Canvas::CanvasRect(Vector2 screenSize) const {
    float scale = ScaleFactor(screenSize);
    return {0, 0, screenSize.x / scale, screenSize.y / scale};
}

bool Canvas::IsRoot() const {
    for (const SceneObject* object = Object().Parent(); object; object = object->Parent())
        if (object->FindComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* found = nullptr;
    // Climbs to the top without stopping, so the outermost canvas wins.
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (Canvas* canvas = at->FindComponent<Canvas>()) found = canvas;
    return found;
}

void Canvas::OnEnabled() { GetEngine().Service<UiSystem>().AddCanvas(*this); }

void Canvas::OnDisabled() {
    if (UiSystem* ui = GetEngine().FindService<UiSystem>()) ui->RemoveCanvas(*this);
}

TQ_REGISTER_COMPONENT(Canvas, engine::Component) {
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine
