#pragma once
// One item's button in the inventory bar: shows the item's picture and
// turns the end of a drag of its icon into an offer of the item to the
// item-taking object under the finger, as a tap on that object would.
#include <memory>

#include "engine/base/CallbackList.h"
#include "engine/base/Ref.h"
#include "engine/input/PointerEvent.h"
#include "engine/object/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeRegistry.h"

class DraggableButton;
class ItemData;
namespace engine {
class Image;
}

class ItemButton : public engine::Component {
    TQ_REFLECT(ItemButton)
public:
    engine::Ref<DraggableButton> draggableRef;
    engine::Ref<engine::Image> imageRef;
    std::shared_ptr<ItemData> itemData;
    // The layers of the colliders a dragged item can be used on.
    engine::LayerMask useItemLayer = engine::kAllLayers;

    engine::Ref<DraggableButton> DraggableRef() const { return draggableRef; }

    // Shows `item` and listens for the end of drags of the icon.
    void Initialize(std::shared_ptr<ItemData> item);
    // Offers the item to the first item-taking object of useItemLayer at a
    // screen point; nothing there: nothing happens.
    void DropAt(engine::Vector2 screenPoint);

protected:
    void OnDestroyed() override;

private:
    engine::CallbackList<const engine::PointerEvent&>::Id dropListener = 0;
};
