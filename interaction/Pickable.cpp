/*
 * Turns an empty-handed interaction into a delayed pickup: Interact starts a routine that waits
 * kObtainTime and then lets FinishPick mark the event, publish the items and fire onPicked. The
 * handles of started routines are kept, so that IsPicking can report them and OnDestroyed can stop
 * them.
 */
#include "interaction/Pickable.h"

#include <algorithm>

#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/audio/Audio.h"
#include "game/Messenger.h"
#include "player/PlayerCharacter.h"

void Pickable::OnCreated() {
    EventObject* found = Object().FindComponent<EventObject>();
    if (!found) {
        engine::Log::Error("Pickable '" + Object().Path() + "': no EventObject on its object");
        return;
    }
    eventObject = found->SelfRef<EventObject>();
    // The listener holds a reference it resolves when called, not a bare pointer, since the event
    // may fire after this pickable is gone.
    found->onLoadOccurred.AddListener([self = SelfRef<Pickable>()] {
        if (Pickable* pickable = self.Get())
            if (pickable->destroyObject) pickable->Object().Destroy();
    });
}

// PickRoutine works on this object even when the player hosts it, so ending it cannot be left to
// the host.
void Pickable::OnDestroyed() {
    for (engine::RoutineHandle& routine : pickRoutines) routine.Stop();
}

bool Pickable::IsPicking() const {
    return std::any_of(pickRoutines.begin(), pickRoutines.end(),
                       [](const engine::RoutineHandle& routine) { return routine.IsRunning(); });
}

bool Pickable::Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) {
    // Nothing can be used on a pickable, and nothing is picked while holding.
    if (item || go) return false;
    engine::Component* host = this;
    if (!Object().ActiveInHierarchy())
        if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) host = player;
    // Finished handles are dropped before a new one is added, which keeps the list from growing
    // with each pick.
    std::erase_if(pickRoutines, [](const engine::RoutineHandle& routine) { return !routine.IsRunning(); });
    pickRoutines.push_back(engine::StartRoutine(*host, PickRoutine()));
    return true;
}

engine::Routine Pickable::ObtainObjectAnimation() { co_await engine::WaitSeconds(kObtainTime); }

engine::Routine Pickable::PickRoutine() {
    co_await ObtainObjectAnimation();
    FinishPick();
}

// Destruction comes last because the published messages, onPicked and the sound's position still
// use this object. Empty entries among the items are skipped.
void Pickable::FinishPick() {
    if (EventObject* event = eventObject.Get()) event->SetEventOccured();
    for (const auto& item : obrainedItems)
        if (item) Messenger::ItemPicked.Publish({item, Object().SelfRef()});
    Object().SetActive(true);
    onPicked.Invoke();
    if (onPickedAudio)
        GetEngine().Service<engine::Audio>().PlayClipAtPoint(onPickedAudio, GetTransform().Position());
    if (destroyObject) Object().Destroy();
}

TQ_REGISTER_COMPONENT(Pickable, InteractableWithRequiredPosition) {
    type.Field("onPickedAudio", &Pickable::onPickedAudio);
    type.Field("obrainedItems", &Pickable::obrainedItems);
    type.Field("eventObject", &Pickable::eventObject);
    type.Field("onPicked", &Pickable::onPicked);
    type.Field("destroyObject", &Pickable::destroyObject);
    type.Property("IsPicking", &Pickable::IsPicking);
}
