#pragma once
// The sound of the player's hand: pickAndPutAudio once, at the character's
// position, each time the hand takes an object. Emptying the hand is silent.
#include <memory>

#include "engine/base/CallbackList.h"
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/audio/AudioClip.h"

class PlayerCharacter;

class PlayerAudioController : public engine::Component {
    TQ_REFLECT(PlayerAudioController)
public:
    std::shared_ptr<engine::AudioClip> pickAndPutAudio;
    // The character on the same object, found when the component is created.
    engine::Ref<PlayerCharacter> characterRef;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    engine::CallbackList<bool>::Id handHoldListener = 0;
};
