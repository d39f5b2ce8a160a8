#pragma once
// Commands about scene objects: spawn, destroy, move, scale, fade sprites,
// wait for a condition, screen fades, music and a bobbing motion. Positions
// are read when a command runs; a later move of a destination does not change
// a tween already started.
#include "commands/CommandBehaviourBase.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector3.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/sched/Routine.h"

class CommandCommon : public CommandBehaviourBase {
    TQ_REFLECT(CommandCommon)
public:
    // A new object from the template `obj` at the position and rotation of
    // `position`, without a parent.
    CommandResultPtr Spawn(engine::LoadedByName<engine::TemplateRef> obj, engine::Ref<engine::Transform> position);
    CommandResultPtr DestroyObj(engine::Ref<engine::SceneObject> obj);
    // Tweens (linear, `time` seconds); with `block` the step waits `time`,
    // also when `transform` is missing, and stopping the sequence kills the tween.
    CommandResultPtr MoveTo(engine::Ref<engine::Transform> transform, engine::Ref<engine::Transform> destination,
                            float time, bool block);
    CommandResultPtr LocalScaleFactorTo(engine::Ref<engine::Transform> transform, float scaleFactor, float time,
                                        bool block);
    CommandResultPtr SetLocalScaleX(engine::Ref<engine::Transform> transform, float scale);
    CommandResultPtr LerpSpriteAlpha(engine::Ref<engine::Transform> target, float targetAlpha, float time, bool block);
    // Waits until the object's condition component answers other than
    // `invertCondition`; asked once per frame from the frame after the step.
    CommandResultPtr WaitForCondition(engine::Ref<engine::Transform> conditionsObject, bool invertCondition);
    // The mask times of later scene changes.
    CommandResultPtr OverrideSceneTransitoinTime(float inTime, float outTime);
    // The scene transition mask fades away (FadeOut) or covers the scene (FadeIn).
    CommandResultPtr FadeOut(float time, bool block);
    CommandResultPtr FadeIn(float time, bool block);
    // Loops the clip unless it already is the music playing.
    CommandResultPtr StartPlayMusicClip(engine::LoadedByName<std::shared_ptr<engine::AudioClip>> audioClip);
    // Bobs `target` up and down for `lastTime` seconds; it ends where the last
    // frame put it.
    CommandResultPtr StartSinMoveY(engine::Ref<engine::Transform> target, float frequency, float amplitude,
                                   float lastTime);

private:
    engine::Routine SinMove(engine::Ref<engine::Transform> target, float frequency, engine::Vector3 amplitude,
                            float phase, float lastTime);
};
