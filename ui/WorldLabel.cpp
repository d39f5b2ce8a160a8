/*
 * Pins UI objects to world points in two steps that other UI code can also call: ScreenPointOf
 * projects through the main camera, and PlaceOnScreen limits the result to the screen and moves
 * the object. OnFrame refreshes the counter text and the children's visibility first, then runs
 * both steps for the label's own anchor.
 */
#include "ui/WorldLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "mechanisms/CountedTrigger.h"
#include "player/CameraController.h"

// On false `screen` is left unwritten, so callers must check the result before using it.
bool WorldLabel::ScreenPointOf(engine::Vector3 world, engine::Vector2& screen) {
    const CameraController* controller = CameraController::Instance.Get();
    const engine::Camera* camera = controller ? controller->MainCamera().Get() : nullptr;
    if (!camera) return false;
    const engine::Vector3 point = camera->WorldToScreen(world);
    screen = {point.x, point.y};
    return true;
}

void WorldLabel::PlaceOnScreen(engine::SceneObject& object, engine::Vector2 screen, float margin) {
    const engine::UiRect* rect = object.FindComponent<engine::UiRect>();
    // An object without a UiRect is treated as a point: zero size, with only the margin keeping it
    // off the edges.
    const engine::Vector2 size = rect ? rect->ScreenRect().Size() : engine::Vector2{0, 0};
    const engine::Vector2 pivot = rect ? rect->pivot : engine::Vector2{0.5f, 0.5f};
    const CameraController* controller = CameraController::Instance.Get();
    const engine::Camera* camera = controller ? controller->MainCamera().Get() : nullptr;
    if (camera) {
        const engine::Vector2 bounds = camera->ScreenSize();
        // The pivot's range that keeps the whole rectangle on the screen;
        // a rectangle wider than the screen is centred.
        const auto keep = [margin](float at, float extent, float pivotShare, float screenExtent) {
            const float low = margin + extent * pivotShare;
            const float high = screenExtent - margin - extent * (1 - pivotShare);
            // For an extent of 200, pivot 0.5, margin 12 and a screen of 800, the range is 112 to
            // 688, so 50 becomes 112. An extent of 790 gives 407 and 393; these crossed bounds
            // would be invalid for std::clamp, so the middle, 400, is used.
            return low > high ? screenExtent * 0.5f : std::clamp(at, low, high);
        };
        screen = {keep(screen.x, size.x, pivot.x, bounds.x), keep(screen.y, size.y, pivot.y, bounds.y)};
    }
    // On whole pixels: a nine-sliced panel between pixels shows its seams.
    engine::Transform& transform = object.GetTransform();
    transform.SetPosition({std::round(screen.x), std::round(screen.y), transform.Position().z});
}

void WorldLabel::OnFrame() {
    // The count is capped at the requirement, so a fourth trigger of three still reads "3/3".
    if (const CountedTrigger* counter = counterRef.Get())
        if (engine::Text* text = textRef.Get())
            text->SetText(std::to_string(std::min(counter->CurrentTriggerNum(), counter->requiredTriggerNum)) + "/" +
                          std::to_string(counter->requiredTriggerNum));
    const engine::Transform* anchor = anchorRef.Get();
    if (showWithAnchor) {
        const bool shown = anchor && anchor->Object().ActiveInHierarchy();
        // Only children whose state differs are switched. The label's own object is left alone,
        // and a missing anchor counts as not shown.
        for (const auto& child : Object().Children())
            if (child->ActiveSelf() != shown) child->SetActive(shown);
        if (!shown) return;
    }
    engine::Vector2 screen;
    // Without an anchor or a camera the label stays where it last was.
    if (!anchor || !ScreenPointOf(anchor->Position() + engine::Vector3{worldOffset.x, worldOffset.y, 0}, screen)) return;
    PlaceOnScreen(Object(), screen, screenMargin);
}

TQ_REGISTER_COMPONENT(WorldLabel, engine::Component) {
    type.Field("anchorRef", &WorldLabel::anchorRef);
    type.Field("worldOffset", &WorldLabel::worldOffset);
    type.Field("screenMargin", &WorldLabel::screenMargin);
    type.Field("counterRef", &WorldLabel::counterRef);
    type.Field("textRef", &WorldLabel::textRef);
    type.Field("showWithAnchor", &WorldLabel::showWithAnchor);
}
