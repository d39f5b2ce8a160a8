/*
 * Links a scene object to the run's recorded story events: SetEventOccured passes its effective ID
 * to the shared EventsManager, which calls LoadOccurred on scene entry. Marking an event does not
 * itself invoke onLoadOccurred.
 */
#include "game/EventObject.h"

#include "engine/object/SceneObject.h"
#include "engine/base/Log.h"
#include "game/EventsManager.h"
#include "game/GameController.h"

void EventObject::SetEventOccured() {
    // Both are empty before a controller is created and after it is destroyed; the event is then
    // dropped.
    if (!GameController::Instance || !GameController::EventsManager) {
        engine::Log::Warning("EventObject '" + Object().Path() + "': no game controller to record event '" + EventID() +
                             "'");
        return;
    }
    GameController::EventsManager->SetEventOccured(EventID());
}

void EventObject::LoadOccurred() { onLoadOccurred.Invoke(); }

TQ_REGISTER_COMPONENT(EventObject, engine::Component) {
    type.Field("eventID", &EventObject::eventID);
    type.Field("overrideEventID", &EventObject::overrideEventID);
    type.Field("onLoadOccurred", &EventObject::onLoadOccurred);
    type.Operation("SetEventOccured", &EventObject::SetEventOccured);
    type.Operation("LoadOccurred", &EventObject::LoadOccurred);
    type.Property("EventID", &EventObject::EventID);
}
