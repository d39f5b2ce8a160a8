#pragma once
// Names a story event on the scene object whose state depends on it. Marking
// it records the event with the game controller; entering a scene in which the
// event has already occurred invokes onLoadOccurred, which brings the object
// into the state the event implies.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"

class EventObject : public engine::Component {
public:
    TQ_REFLECT(EventObject)

    std::string eventID;
    // Used instead of eventID when not empty.
    std::string overrideEventID;
    engine::DesignerEvent<> onLoadOccurred;

    std::string EventID() const { return overrideEventID.empty() ? eventID : overrideEventID; }

    // Records the event with the game controller's events.
    void SetEventOccured();
    // Called on scene entry when the event has occurred; invokes onLoadOccurred.
    virtual void LoadOccurred();
};
