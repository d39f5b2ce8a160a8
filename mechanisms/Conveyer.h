#pragma once
// A belt of fixed stations (`path`, entry first). Each push hands the object
// on the last station to the downstream receiver, moves every object that has
// a free station ahead of it one station on (a whole run moves together,
// walking from the end), and takes a new object in at the first station.
// Moves are linear tweens of moveTimeInterval seconds. Objects on the belt
// carry a ConveyorItem, so a player who picks one up frees its station.
//
// With autoPush the belt pushes by itself on a timer (the first push at
// once, then every autoPushInterval seconds) while it is running (enabled,
// its object active), so switching the component off stops the belt; a
// receiver that refuses the end object leaves it there and the rest still
// advances. Without autoPush, handing the belt an object pushes it, and a
// refused end object stops everything.
//
// A station whose object has been destroyed is free.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/CallbackList.h"
#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sched/TimerHandle.h"
#include "interaction/IObjectReceiver.h"

class Conveyer : public engine::Component, public IObjectReceiver {
    TQ_REFLECT(Conveyer)
public:
    // Advances once and takes `newObject` (may be none) in at the first
    // station. True when it has a place (or is none); false when the belt has
    // no stations, when a manual belt's end object was refused or had no
    // receiver, or when the first station stays occupied.
    bool Push(engine::Ref<engine::SceneObject> newObject);
    // Push for designer events.
    void PushNoReturnValue(engine::Ref<engine::SceneObject> newObject) { Push(std::move(newObject)); }
    bool Receive(engine::Ref<engine::SceneObject> newObject) override;
    bool Receivable(engine::Ref<engine::SceneObject> go) const override;
    // Frees the station `go` stands on; nothing when it is not on the belt.
    void RemoveItem(engine::Ref<engine::SceneObject> go);

    // The object on station `index`, or none.
    engine::Ref<engine::SceneObject> ObjectAt(std::size_t index) const;
    std::size_t StationCount() const { return objects.size(); }
    int OccupiedCount() const;

    bool autoPush = false;
    engine::Ref<engine::Transform> startDropPoint;
    std::vector<engine::Ref<engine::Transform>> path;
    engine::Ref<engine::Animator> conveyerAnimatorRef;
    std::string animationTrigger;
    engine::Ref<engine::SceneObject> objectTaker;
    // Raised with the end object each time a push finds the last station
    // occupied, before the hand-over.
    engine::CallbackList<engine::Ref<engine::SceneObject>> onObjectEnd;
    float moveTimeInterval = 1;
    float autoPushInterval = 0.5f;

protected:
    void OnCreated() override;

private:
    // Puts the object on the first station, marks it and slides it in.
    void TakeIn(engine::SceneObject& object);
    void MoveTo(engine::SceneObject& object, std::size_t station);
    IObjectReceiver* Taker() const;

    std::vector<engine::Ref<engine::SceneObject>> objects;
    engine::Ref<engine::Component> taker;
    engine::TimerHandle autoPushObserver;
};
