/*
 * Does two separate jobs. A tap is turned into a world point, offered to the player as a walk
 * target and then published. On the first frame, a check compares the boxes around the ground's
 * running colliders with those of interactive objects in the same scene; it only logs warnings and
 * changes nothing.
 */
#include "player/NavigationInputDetector.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/object/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/Messenger.h"
#include "interaction/InteractableWithRequiredPosition.h"
#include "player/CameraController.h"
#include "player/PlayerCharacter.h"

void NavigationInputDetector::OnPointerTapped(const engine::PointerEvent& event) {
    const CameraController* controller = CameraController::Instance.Get();
    const engine::Camera* camera = controller ? controller->MainCamera().Get() : nullptr;
    // Tested even when the event brings its own world point, so without a camera a tap neither
    // walks nor is announced.
    if (!camera) {
        engine::Log::Error("NavigationInputDetector '" + Object().Path() + "': no camera controller with a camera");
        return;
    }
    // The controller's camera is the engine's view camera, so the event's world point is through it.
    const engine::Vector2 world =
        event.hasWorldPosition ? event.worldPosition : camera->ScreenToWorld({event.position.x, event.position.y, 0}).XY();
    // A tap gives only x and y; the walk target takes its z from the ground object.
    const engine::Vector3 target{world.x, world.y, GetTransform().Position().z};
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) player->TryMoveToLocation(target);
    Messenger::NavigationClicked.Publish({target.x, target.y});
}

namespace {

// An axis-aligned box grown point by point. While empty is true, min and max carry no meaning, so
// the first point sets both, and a box without points overlaps nothing.
struct Bounds {
    engine::Vector2 min;
    engine::Vector2 max;
    bool empty = true;

    void Add(engine::Vector2 point) {
        if (empty) {
            min = max = point;
            empty = false;
            return;
        }
        min = {std::min(min.x, point.x), std::min(min.y, point.y)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y)};
    }
    bool Overlaps(const Bounds& other) const {
        // The boxes must meet on both axes, and touching edges count: 0 to 2 and 2 to 5 overlap on
        // x.
        return !empty && !other.empty && min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y;
    }
};

// Encloses the corners of all the collider's polygons. The box of a slanted or concave shape is
// larger than the shape, so a warning can also concern shapes that come close without touching.
Bounds BoundsOf(const engine::Collider2D& collider) {
    std::vector<std::vector<engine::Vector2>> polygons;
    collider.WorldPolygons(polygons);
    Bounds bounds;
    for (const auto& polygon : polygons)
        for (engine::Vector2 corner : polygon) bounds.Add(corner);
    return bounds;
}

}  // namespace

void NavigationInputDetector::OnFirstFrame() {
    // Only the colliders on this object are the walkable ground; the pointer
    // tries colliders front-most first, the smaller world z.
    std::vector<const engine::Collider2D*> ground;
    for (engine::Collider2D* collider : Object().FindComponents<engine::Collider2D>())
        if (collider->IsRunning()) ground.push_back(collider);
    if (ground.empty()) return;
    const float groundZ = GetTransform().Position().z;
    // Worked out once, since each candidate collider below is compared with these same boxes.
    std::vector<Bounds> groundBounds;
    for (const engine::Collider2D* collider : ground) groundBounds.push_back(BoundsOf(*collider));

    const engine::Scene* scene = Object().GetScene();
    const std::string sceneName = scene ? scene->Name() : std::string{};
    // An object may carry several of these components and so turn up more than once; this list
    // keeps it to one warning.
    std::vector<const engine::SceneObject*> reported;
    for (InteractableWithRequiredPosition* interactable :
         GetEngine().FindAllInScenes<InteractableWithRequiredPosition>()) {
        const engine::SceneObject& target = interactable->Object();
        if (&target == &Object() || std::find(reported.begin(), reported.end(), &target) != reported.end()) continue;
        if (target.GetScene() != scene) continue;
        bool hidden = false;
        for (const engine::Collider2D* collider : target.FindComponents<engine::Collider2D>()) {
            // Only a running collider strictly behind the ground matters: with the ground at z 1,
            // one at 2 goes on to the box test, while one at 1 or 0 is skipped.
            if (!collider->IsRunning() || !(groundZ < collider->GetTransform().Position().z)) continue;
            const Bounds bounds = BoundsOf(*collider);
            if (std::any_of(groundBounds.begin(), groundBounds.end(),
                            [&](const Bounds& g) { return g.Overlaps(bounds); })) {
                // One covered collider is enough to report the object.
                hidden = true;
                break;
            }
        }
        if (!hidden) continue;
        reported.push_back(&target);
        engine::Log::Warning(sceneName + ": walkable ground '" + Object().Path() + "' lies in front of the interactive '" +
                             target.Path() + "' it overlaps; taps there walk instead of interacting");
    }
}

TQ_REGISTER_COMPONENT(NavigationInputDetector, engine::Component) {}
