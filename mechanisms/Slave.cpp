/*
 * Trigger contacts maintain the list of switches in reach, and a repeating timer, started on the
 * first frame, walks that list through Switch. The vectors switches and contactCounts are
 * parallel: index i in both means the same switch, so they must grow and shrink together.
 */
#include "mechanisms/Slave.h"

#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/sched/Timers.h"
#include "mechanisms/SwitchTrigger.h"

void Slave::OnFirstFrame() {
    if (switchAnimOnStart)
        if (engine::Animator* animation = animator.Get()) animation->SetTrigger("Switch");
    StartInteracting();
}

void Slave::StartInteracting() {
    // Drops the running timer first, so a repeated call restarts the interval instead of leaving
    // two timers ticking.
    StopInteraction();
    // The timer is tied to this object, and the callback also checks its Ref before use.
    timerSubscription = engine::Timers::Every(
        interactSwitchInterval, interactSwitchInterval,
        [self = SelfRef<Slave>()](long long tick) {
            if (Slave* slave = self.Get()) slave->Switch(static_cast<int>(tick));
        },
        Object().SelfRef());
}

void Slave::StopInteraction() { timerSubscription.Dispose(); }

void Slave::Switch(int) {
    // A copy: an operated switch may end or begin contacts.
    const std::vector<engine::Ref<InteractableWithRequiredPosition>> operated = switches;
    for (const auto& entry : operated) {
        InteractableWithRequiredPosition* target = entry.Get();
        // Entries whose target no longer exists are skipped. Success is announced here only after
        // Interact has accepted.
        if (target && target->Interact(nullptr, {})) target->onInteractedSuccess.Invoke();
    }
    // The animation plays on every tick, even when no switch is in reach or none accepted.
    if (engine::Animator* animation = animator.Get()) animation->SetTrigger("Switch");
}

InteractableWithRequiredPosition* Slave::SwitchOf(engine::Collider2D& other) {
    engine::SceneObject& object = other.Object();
    // Without a SwitchTrigger an interactable is ignored, so the slave does not operate other
    // interactive objects.
    if (!object.FindComponent<SwitchTrigger>()) return nullptr;
    return object.FindComponent<InteractableWithRequiredPosition>();
}

void Slave::OnTriggerEntered(engine::Collider2D& other) {
    InteractableWithRequiredPosition* found = SwitchOf(other);
    if (!found) return;
    for (std::size_t i = 0; i < switches.size(); ++i)
        if (switches[i].Get() == found) {
            // Another collider pair of a listed switch raises its count and adds no second entry.
            ++contactCounts[i];
            return;
        }
    switches.push_back(found->SelfRef<InteractableWithRequiredPosition>());
    contactCounts.push_back(1);
}

void Slave::OnTriggerExited(engine::Collider2D& other) {
    InteractableWithRequiredPosition* found = SwitchOf(other);
    if (!found) return;
    for (std::size_t i = 0; i < switches.size(); ++i)
        if (switches[i].Get() == found) {
            // With two open contacts the first exit leaves 1 and keeps the switch; the second
            // leaves 0 and removes it.
            if (--contactCounts[i] > 0) return;
            // Erasing in place keeps the remaining switches in their order of entry.
            switches.erase(switches.begin() + static_cast<std::ptrdiff_t>(i));
            contactCounts.erase(contactCounts.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

TQ_REGISTER_COMPONENT(Slave, engine::Component) {
    type.Field("interactSwitchInterval", &Slave::interactSwitchInterval);
    type.Field("animator", &Slave::animator);
    type.Field("switchAnimOnStart", &Slave::switchAnimOnStart);
    type.Field("switches", &Slave::switches);
    type.Operation("StartInteracting", &Slave::StartInteracting);
    type.Operation("StopInteraction", &Slave::StopInteraction);
    type.Operation("Switch", &Slave::Switch);
}
