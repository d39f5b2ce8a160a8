#pragma once
// A scene object that gives items to the inventory when the player interacts
// with it. The pick runs ObtainObjectAnimation (1.4 s, the player's interact
// animation, for the base) and then the finish step: the story event is
// recorded, each item is published on Messenger::ItemPicked in list order,
// onPicked fires, the sound plays, and the object is destroyed if so set.
//
// The pick routine runs on the pickable itself. A pickable whose object is
// inactive (a counted container makes it so while it hands it out) cannot
// run routines; its pick then runs on the player, and is stopped if the
// pickable goes first, so the routine never resumes on a destroyed object.
#include <memory>
#include <vector>

#include "engine/object/DesignerEvent.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/sched/Routine.h"
#include "engine/sched/RoutineHandle.h"
#include "game/EventObject.h"
#include "game/ItemData.h"
#include "interaction/InteractableWithRequiredPosition.h"

class Pickable : public InteractableWithRequiredPosition {
    TQ_REFLECT(Pickable)
public:
    // Refuses any offer; otherwise starts the pick and accepts at once.
    bool Interact(std::shared_ptr<ItemData> item, engine::Ref<engine::SceneObject> go) override;
    // For derived kinds to override: runs before the items are given. The
    // base waits 1.4 s.
    virtual engine::Routine ObtainObjectAnimation();

    // A pick has started and not finished yet.
    bool IsPicking() const;

    static constexpr float kObtainTime = 1.4f;

    std::shared_ptr<engine::AudioClip> onPickedAudio;
    std::vector<std::shared_ptr<ItemData>> obrainedItems;
    // Found when the component is created.
    engine::Ref<EventObject> eventObject;
    engine::DesignerEvent<> onPicked;
    // Also applies when a loaded game shows the pickable was already picked.
    bool destroyObject = false;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Routine PickRoutine();
    void FinishPick();

    // Picks under way; more than one when Interact is called again meanwhile.
    std::vector<engine::RoutineHandle> pickRoutines;
};
