#pragma once
// Steers the chain that accompanies the player. While nothing is dragged the
// mouth floats beside the player, ahead of its facing, bobbing up and down.
// When a remotely dragged body is grabbed the mouth travels to the grabbed
// point; only once it has arrived does it close and let the drag pull. When
// the drag ends the mouth opens and floats back.
//
// States: free (no current draggable), reaching (a draggable, not attached:
// mouth open, no pull) and attached (mouth closed, pull allowed). Every
// RemoteDraggable announces its drag starts and ends on onDraggingChanged;
// the controller listens while it is enabled.
//
// The bob's time counts from the controller's creation, which for a
// controller in a scene file is the scene's start.
#include <memory>

#include "engine/base/CallbackList.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanisms/ChainControl.h"

class RemoteDraggable;

class ChainDraggingController : public engine::Component {
    TQ_REFLECT(ChainDraggingController)
public:
    // (draggable, isStarting): raised by every RemoteDraggable when a drag
    // starts (true) and ends (false).
    static inline engine::CallbackList<RemoteDraggable&, bool> onDraggingChanged;

    void OnDraggingChanged(RemoteDraggable& draggable, bool isStarting);
    // The resting point beside the player: the offset's x mirrored by the
    // facing, y bobbing. The controller's own position without a player.
    engine::Vector3 CalculateFreeMovePos() const;
    // Lets the chain fall free: its object leaves its parent (keeping its
    // world position) and its bodies become dynamic.
    void BreakChainAndMoveOut();

    bool IsAttached() const { return isAttached; }
    engine::Ref<RemoteDraggable> CurrentDraggable() const { return currentDraggable; }

    engine::Ref<ChainControl> chainControlRef;
    engine::Ref<engine::SpriteRenderer> mouthSpriteRendererRef;
    std::shared_ptr<engine::Sprite> mouthCloseSprite;
    std::shared_ptr<engine::Sprite> mouthOpenSprite;
    engine::Vector2 posOffsetWhenFree{0.8f, 0.6f};
    // World units.
    float sineAmpWhenFree = 0.3f;
    // Radians per second of game time.
    float sineFrequencyWhenFree = 0.2f;
    // World units per second while going to or holding a dragged body...
    float toObjectMaxSpeed = 10;
    // ...and while free.
    float freeMoveMaxSpeed = 2;
    // The grabbed point in the current draggable's local coordinates.
    engine::Vector2 dragRelativePos;
    bool isAttached = false;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void ShowMouth(const std::shared_ptr<engine::Sprite>& sprite);

    engine::Ref<RemoteDraggable> currentDraggable;
    engine::CallbackList<RemoteDraggable&, bool>::Id subscription = 0;
    double startTime = 0;
};
