/*
 * Moves objects along a row of stations, tracking which object holds which station in `objects`,
 * whose indexes match `path`. Push does the advancing, called by the timer on an automatic belt
 * and by Receive on a manual one. Occupancy changes at once while the visible move runs on as a
 * tween, so a station can count as taken before its object gets there. OnCreated must run first,
 * as it sizes `objects` and looks up the receiver.
 */
#include "mechanisms/Conveyer.h"

#include "engine/sched/Timers.h"
#include "engine/sched/Tweens.h"
#include "mechanisms/ConveyorItem.h"

void Conveyer::OnCreated() {
    objects.assign(path.size(), {});
    // Without a drop point of its own, the belt places new objects directly on the first station.
    if (!startDropPoint && !path.empty()) startDropPoint = path.front();
    taker = {};
    if (engine::SceneObject* takerObject = objectTaker.Get())
        if (auto* receiver = takerObject->FindComponent<IObjectReceiver>())
            taker = dynamic_cast<engine::Component*>(receiver)->SelfRef();
    if (autoPush)
        autoPushObserver = engine::Timers::Every(
            0, autoPushInterval,
            [self = SelfRef<Conveyer>()](long long) {
                // A belt that is not running skips this tick, but the timer stays, so pushing
                // resumes when the belt runs again.
                Conveyer* belt = self.Get();
                if (belt && belt->IsRunning()) belt->Push({});
            },
            Object().SelfRef());
}

IObjectReceiver* Conveyer::Taker() const { return dynamic_cast<IObjectReceiver*>(taker.Get()); }

engine::Ref<engine::SceneObject> Conveyer::ObjectAt(std::size_t index) const {
    return index < objects.size() ? objects[index] : engine::Ref<engine::SceneObject>{};
}

int Conveyer::OccupiedCount() const {
    int count = 0;
    for (const auto& object : objects) count += object ? 1 : 0;
    return count;
}

bool Conveyer::Push(engine::Ref<engine::SceneObject> newObject) {
    if (engine::Animator* animator = conveyerAnimatorRef.Get())
        if (!animationTrigger.empty()) animator->SetTrigger(animationTrigger);
    if (objects.empty()) return false;

    engine::Ref<engine::SceneObject>& last = objects.back();
    if (last) {
        // A copy, so that a listener which frees the station, for instance through RemoveItem,
        // does not change what is then offered to the receiver.
        const engine::Ref<engine::SceneObject> end = last;
        onObjectEnd.Invoke(end);
        if (IObjectReceiver* receiver = Taker()) {
            if (receiver->Receive(end))
                objects.back() = {};
            else if (!autoPush)
                return false;
        } else if (!autoPush) {
            return false;
        }
    }

    // From the end, so a run of objects moves together, one station each.
    for (std::size_t k = objects.size() - 1; k-- > 0;) {
        // With A and B on the first two of four stations, B moves to index 2 and then A to index
        // 1, which leaves the entry free.
        if (!objects[k] || objects[k + 1]) continue;
        engine::SceneObject& moving = *objects[k];
        MoveTo(moving, k + 1);
        objects[k + 1] = objects[k];
        objects[k] = {};
    }

    // The entry did not clear. That fails only a push that brought an object; a bare advance still
    // counts as done.
    if (objects.front()) return !newObject;
    if (!newObject) return true;
    TakeIn(*newObject);
    return true;
}

bool Conveyer::Receive(engine::Ref<engine::SceneObject> newObject) {
    if (!autoPush) return Push(std::move(newObject));
    // On an automatic belt only the timer advances objects, so a hand-over needs the entry to be
    // free already.
    if (objects.empty() || objects.front()) return false;
    if (!newObject) return true;
    TakeIn(*newObject);
    return true;
}

bool Conveyer::Receivable(engine::Ref<engine::SceneObject> go) const {
    if (!go) return true;
    if (objects.empty()) return false;
    if (autoPush) return !objects.front();
    // With the last station free, each station empties before the one behind it is looked at, so a
    // push is bound to clear the entry.
    if (!objects.back()) return true;
    const IObjectReceiver* receiver = Taker();
    return receiver && receiver->Receivable(go);
}

void Conveyer::RemoveItem(engine::Ref<engine::SceneObject> go) {
    if (!go) return;
    for (auto& station : objects)
        if (station == go) station = {};
}

void Conveyer::TakeIn(engine::SceneObject& object) {
    objects.front() = object.SelfRef();
    ConveyorItem* item = object.FindComponent<ConveyorItem>();
    // An object that has been on a belt before keeps its ConveyorItem, which is then pointed at
    // this belt.
    if (!item) item = &object.AddComponent<ConveyorItem>();
    item->Initialize(*this);
    if (engine::Transform* drop = startDropPoint.Get()) object.GetTransform().SetPosition(drop->Position());
    MoveTo(object, 0);
}

void Conveyer::MoveTo(engine::SceneObject& object, std::size_t station) {
    // `path` must not become shorter than `objects` after creation, as the index is not checked.
    // An empty path entry gives no movement, yet the object still holds the station.
    engine::Transform* target = path[station].Get();
    if (!target) return;
    engine::Tweens::Move(object.GetTransform(), target->Position(), moveTimeInterval).SetEase(engine::Ease::Linear);
}

TQ_REGISTER_COMPONENT(Conveyer, engine::Component) {
    type.Field("autoPush", &Conveyer::autoPush);
    type.Field("startDropPoint", &Conveyer::startDropPoint);
    type.Field("path", &Conveyer::path);
    type.Field("conveyerAnimatorRef", &Conveyer::conveyerAnimatorRef);
    type.Field("animationTrigger", &Conveyer::animationTrigger);
    type.Field("objectTaker", &Conveyer::objectTaker);
    type.Field("moveTimeInterval", &Conveyer::moveTimeInterval);
    type.Field("autoPushInterval", &Conveyer::autoPushInterval);
    type.Field("objects", &Conveyer::objects);
    type.Operation("Push", &Conveyer::Push);
    type.Operation("PushNoReturnValue", &Conveyer::PushNoReturnValue);
    type.Operation("RemoveItem", &Conveyer::RemoveItem);
    type.Property("OccupiedCount", &Conveyer::OccupiedCount);
}
