#pragma once
// The player's look: turns the character's events into animator parameters
// and triggers, mirrors the graphics to the side the character faces (they
// are drawn facing left), switches the appearance phases, with a flashing
// transition when animated, and scales the graphics for cutscenes.
#include <functional>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/sched/Routine.h"

class PlayerCharacter;

class PlayerAnimationController : public engine::Component {
    TQ_REFLECT(PlayerAnimationController)
public:
    // Animation lengths, seconds; the character locks control for as long.
    static constexpr float RefuseAnimationTime = 1.8f;
    static constexpr float InteractAnimationTime = 1.4f;
    static constexpr float PutAnimationTime = 1.4f;
    static constexpr float DestroyAnimationTime = 1.4f;

    // Mirrors graphcRoot's x scale to the character's facing, keeping its size.
    void UpdateGraphicDirection();
    void ChangeToPhase(int toPhase);
    // Animated: the two phases alternate changeSpriteAnimationFlashCount times
    // over changeSpriteAnimationTime, then the new one stays after
    // lastChangeSpriteTime. An index outside phaseSprites is logged and ignored.
    void ChangeToPhase(int toPhase, bool animated);
    // Tweens graphcRoot's scale to `scale` (mirrored to the facing) in `time` s.
    void LerpScale(float scale, float time, std::function<void()> onComplete = {});

    engine::Ref<engine::Animator> PlayerAnimator() const { return animatorRef; }

    engine::Ref<PlayerCharacter> playerCharacterRef;
    engine::Ref<engine::Animator> animatorRef;
    // The root of the character's graphics: mirrored and scaled.
    engine::Ref<engine::Transform> graphcRoot;
    float changeSpriteAnimationTime = 2;
    float lastChangeSpriteTime = 0.5f;
    int changeSpriteAnimationFlashCount = 8;
    // One graphics object per appearance phase; the active one is the current phase.
    std::vector<engine::Ref<engine::SceneObject>> phaseSprites;
    // The facing the graphics show now.
    bool prevFaceRight = false;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine FlashPhases(int fromPhase, int toPhase, int flashCount, float flashTime, float lastChangeTime);
    void ShowPhase(int phase, bool visible);
    void SetTrigger(const char* trigger);
    void Unsubscribe();

    struct Listeners {
        engine::CallbackList<bool>::Id handHold = 0;
        engine::CallbackList<bool>::Id isMoving = 0;
        engine::CallbackList<>::Id refuse = 0;
        engine::CallbackList<bool>::Id interact = 0;
        engine::CallbackList<>::Id put = 0;
        engine::CallbackList<>::Id destroy = 0;
    } listeners;
};
