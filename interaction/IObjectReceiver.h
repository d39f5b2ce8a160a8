#pragma once
// The hand-over contract between mechanisms that pass scene objects on
// (conveyors, end containers, machines). Each finds its downstream receiver
// as a component of a scene object set in the editor.
#include "engine/base/Ref.h"
#include "engine/object/SceneObject.h"

class IObjectReceiver {
public:
    virtual ~IObjectReceiver() = default;

    // Takes the object over (moves it in, consumes it or passes it on); true
    // when taken. On false the object stays the caller's, and a caller that
    // made it destroys it.
    virtual bool Receive(engine::Ref<engine::SceneObject> go) = 0;
    // Whether Receive would take the object now; no side effects. True for none.
    virtual bool Receivable(engine::Ref<engine::SceneObject> go) const = 0;
};
