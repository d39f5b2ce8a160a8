/*
 * Puts an item's picture on its button and turns a finished drag into a use of the item in the
 * world. Initialize stores the item and listens to the draggable icon; when a drag ends, DropAt
 * converts the screen point to a world point and offers the item to what lies there. The listener
 * is tracked by its id, where 0 means none.
 */
#include "ui/ItemButton.h"

#include "engine/camera/Camera.h"
#include "engine/object/EngineContext.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "game/ItemData.h"
#include "interaction/InteractableWithRequiredItem.h"
#include "mechanisms/DraggableButton.h"
#include "player/CameraController.h"

void ItemButton::Initialize(std::shared_ptr<ItemData> item) {
    itemData = std::move(item);
    if (engine::Image* image = imageRef.Get()) {
        image->sprite = itemData ? itemData->sprite : nullptr;
        image->SetColor(itemData ? itemData->spriteColor : engine::Color::White());
    }
    DraggableButton* draggable = draggableRef.Get();
    if (!draggable) return;
    // A second Initialize first drops the earlier listener; otherwise one drop would offer the
    // item twice.
    if (dropListener != 0) draggable->onEndDrag.Remove(dropListener);
    dropListener = draggable->onEndDrag.Add([self = SelfRef<ItemButton>()](const engine::PointerEvent& event) {
        if (ItemButton* button = self.Get()) button->DropAt(event.position);
    });
}

void ItemButton::DropAt(engine::Vector2 screenPoint) {
    const CameraController* cameraController = CameraController::Instance.Get();
    const engine::Camera* camera = cameraController ? cameraController->MainCamera().Get() : nullptr;
    if (!camera || !itemData) return;
    const engine::Vector3 world = camera->ScreenToWorld({screenPoint.x, screenPoint.y, 0});
    // With a zero direction the ray goes nowhere, so the query tests the single point under the
    // finger.
    const std::vector<engine::RayHit2D> hits =
        GetEngine().Service<engine::Physics2D>().RaycastAll({world.x, world.y}, {0, 0}, 100, useItemLayer);
    for (const engine::RayHit2D& hit : hits) {
        if (!hit.collider) continue;
        // Colliders that take no items are passed over, so scenery in front does not block the
        // drop. The first taker ends the search whether or not it accepts the item, so one drop
        // makes at most one offer.
        if (auto* taker = hit.collider->Object().FindComponent<InteractableWithRequiredItem>()) {
            taker->TryInteract(itemData, {});
            return;
        }
    }
}

// The draggable may already be gone by now, and its listener list with it, so it is looked up
// again before the removal.
void ItemButton::OnDestroyed() {
    if (DraggableButton* draggable = draggableRef.Get(); draggable && dropListener != 0)
        draggable->onEndDrag.Remove(dropListener);
}

TQ_REGISTER_COMPONENT(ItemButton, engine::Component) {
    type.Field("draggableRef", &ItemButton::draggableRef);
    type.Field("imageRef", &ItemButton::imageRef);
    type.Field("itemData", &ItemButton::itemData);
    type.Field("useItemLayer", &ItemButton::useItemLayer);
}
