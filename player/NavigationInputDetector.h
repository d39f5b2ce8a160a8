#pragma once
// The walkable ground's tap receiver. It sits on the object whose 2D
// collider covers the walkable area behind every interactive object, so it
// gets only the taps that hit nothing in front of it. Each tap asks the
// player to walk to the tapped world point and announces the point on
// Messenger::NavigationClicked, whether or not the player accepted the walk.
// `tapquest check` reports ground that lies in front of an interactive object.
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/PointerHandlers.h"

class NavigationInputDetector : public engine::Component, public engine::IPointerTapHandler {
    TQ_REFLECT(NavigationInputDetector)
public:
    void OnPointerTapped(const engine::PointerEvent& event) override;
};
