#pragma once
// The hat: the sprite into which picked items fly and through which the
// player opens the inventory bar. An item added to the inventory opens the
// hat and wobbles it; an item picked from the world also shows its image
// growing above the picked object and drawn into the hat. A tap on the
// walkable ground closes the hat, unless an item is still on its way.
#include <functional>
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sched/Routine.h"
#include "engine/sched/Tween.h"
#include "game/ItemData.h"

class HatAnimation : public engine::Component {
    TQ_REFLECT(HatAnimation)
public:
    // Bound to a tap on the hat.
    void OnHatClicked();
    // The wobble: a punch of the position that is not restarted while it runs.
    void Animate();

    static constexpr float kWobbleDistance = 0.3f;
    static constexpr float kWobbleTime = 0.6f;
    static constexpr int kWobbleSwings = 4;
    static constexpr float kItemScale = 3;
    static constexpr float kItemRise = 1;
    static constexpr float kDrawToHatRate = 10;

    std::shared_ptr<engine::Sprite> openSprite;
    std::shared_ptr<engine::Sprite> closeSprite;
    // Seconds: the item image grows and rises, stays up, then shrinks away
    // while it is drawn to the hat.
    float itemMoveUpTime = 0.3f;
    float itemStayTime = 0.5f;
    float itemDisappearTime = 0.5f;
    engine::DesignerEvent<> onClicked;
    engine::Tween animationTween;
    // None: the sprite renderer on the hat's own object.
    engine::Ref<engine::SpriteRenderer> spriteRendererRef;
    // A picked item is on its way to the hat.
    bool isGettingObjects = false;

protected:
    void OnFirstFrame() override;

private:
    void OnInventoryAdded(const std::shared_ptr<ItemData>& item, const engine::Ref<engine::SceneObject>& picked);
    void PlayPickingAnimation(const ItemData& item, const engine::SceneObject& picked);
    engine::Routine MoveToHead(engine::Ref<engine::SceneObject> toMove, engine::Ref<engine::Transform> target,
                               float time, float lerpT);
    void ShowSprite(const std::shared_ptr<engine::Sprite>& sprite);
    // Asks the HUD through Messenger::InventoryBarWanted; without one the hat
    // only opens.
    static void ShowInventoryBar();
};
