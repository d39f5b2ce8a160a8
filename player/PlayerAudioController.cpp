/*
 * Plays the character's sounds by listening to its events. The character is looked up at creation,
 * the two listeners are added on the first frame with their ids kept, and destruction removes them
 * by those ids. Each step goes through the same reference, so without a character the component
 * stays silent.
 */
#include "player/PlayerAudioController.h"

#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/audio/Audio.h"
#include "player/PlayerCharacter.h"

void PlayerAudioController::OnCreated() {
    if (PlayerCharacter* character = Object().FindComponent<PlayerCharacter>())
        characterRef = character->SelfRef<PlayerCharacter>();
    else
        engine::Log::Error("PlayerAudioController '" + Object().Path() + "': no PlayerCharacter on its object");
}

void PlayerAudioController::OnFirstFrame() {
    PlayerCharacter* character = characterRef.Get();
    if (!character) return;
    // The character raises this before it stores the new object, so the flag, not OnHandObject(),
    // tells what the hand will hold.
    handHoldListener = character->onHandHoldChanged.Add([self = SelfRef<PlayerAudioController>()](bool holding) {
        PlayerAudioController* audio = self.Get();
        if (audio && holding) audio->PlayAtCharacter(audio->pickAndPutAudio);
    });
    refuseListener = character->onRefuse.Add([self = SelfRef<PlayerAudioController>()] {
        if (PlayerAudioController* audio = self.Get()) audio->PlayAtCharacter(audio->refuseAudio);
    });
}

void PlayerAudioController::PlayAtCharacter(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    if (const PlayerCharacter* character = characterRef.Get())
        GetEngine().Service<engine::Audio>().PlayClipAtPoint(clip, character->GetTransform().Position());
}

void PlayerAudioController::OnDestroyed() {
    // If the character is destroyed first, its callback lists are gone with it and nothing is left
    // to remove.
    if (PlayerCharacter* character = characterRef.Get()) {
        character->onHandHoldChanged.Remove(handHoldListener);
        character->onRefuse.Remove(refuseListener);
    }
}

TQ_REGISTER_COMPONENT(PlayerAudioController, engine::Component) {
    type.Field("pickAndPutAudio", &PlayerAudioController::pickAndPutAudio);
    type.Field("refuseAudio", &PlayerAudioController::refuseAudio);
}
