#pragma once
// Operates, every interactSwitchInterval seconds, each switch that overlaps
// it (an object with both a SwitchTrigger and an interactable), as if the
// player had used it: its Interact with nothing offered, and its
// onInteractedSuccess when that accepts; then the animator's "Switch"
// trigger. Switches are operated in the order they were first entered.
//
// A switch is listed once however many trigger contacts it has with the
// slave (several colliders on either side), and leaves the list when the
// last of them ends, so each switch is operated once per tick.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sched/TimerHandle.h"
#include "interaction/InteractableWithRequiredPosition.h"

class Slave : public engine::Component {
    TQ_REFLECT(Slave)
public:
    // (Re)starts the repeating timer: the first tick after one interval.
    void StartInteracting();
    void StopInteraction();
    // One tick: operates every listed switch. The tick count is not used.
    void Switch(int tickCount);

    int SwitchCount() const { return static_cast<int>(switches.size()); }

    float interactSwitchInterval = 0;
    engine::Ref<engine::Animator> animator;
    bool switchAnimOnStart = false;

protected:
    void OnFirstFrame() override;
    void OnTriggerEntered(engine::Collider2D& other) override;
    void OnTriggerExited(engine::Collider2D& other) override;

private:
    static InteractableWithRequiredPosition* SwitchOf(engine::Collider2D& other);

    std::vector<engine::Ref<InteractableWithRequiredPosition>> switches;
    // Open trigger contacts per entry of `switches`.
    std::vector<int> contactCounts;
    engine::TimerHandle timerSubscription;
};
