#pragma once
// The sounds of the player: pickAndPutAudio once, at the character's
// position, each time the hand takes an object (emptying the hand is
// silent), and refuseAudio each time the character refuses.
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
    std::shared_ptr<engine::AudioClip> refuseAudio;
    // The character on the same object, found when the component is created.
    engine::Ref<PlayerCharacter> characterRef;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void PlayAtCharacter(const std::shared_ptr<engine::AudioClip>& clip);

    engine::CallbackList<bool>::Id handHoldListener = 0;
    engine::CallbackList<>::Id refuseListener = 0;
};
