#pragma once
// What the player's hand knows of the object it carries, and what the
// object's option dialog asks of it. The hand attaches the object, puts it
// down or throws it away, and offers its item to whatever the player taps;
// the dialog shows the choices the object allows and opens when the held
// object is tapped. The held object is a component that implements this
// (PickableOnHand), so neither the player nor the dialog depends on it.
#include <memory>

#include "engine/base/CallbackList.h"
#include "engine/base/Vector2.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

class ItemData;

class IHeldObject {
public:
    virtual ~IHeldObject() = default;

    // The component that implements this; its scene object is what the hand carries.
    virtual engine::Component& HeldComponent() = 0;
    // The item the object stands for, offered together with it (may be none).
    virtual std::shared_ptr<ItemData> HeldItem() const = 0;
    // The point of the object that comes to rest where the player stands
    // when it is put down; none: the object's own position.
    virtual engine::Transform* RestPoint() const = 0;

    // The hand puts the object down at `pos` (world x, y); it leaves the hand at once.
    virtual void Drop(engine::Vector2 pos) = 0;
    // The hand throws the object to `pos` (world x, y), where it is destroyed.
    virtual void Destroy(engine::Vector2 pos) = 0;

    // The choices the option dialog offers.
    virtual bool AllowDestory() const = 0;
    virtual bool AllowDrop() const = 0;
    // Raised when the held object is tapped; the option dialog opens on it.
    virtual engine::CallbackList<>& OnInteractedOnHand() = 0;
};
