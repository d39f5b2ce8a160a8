#pragma once
// The story cards of a scene between two others: on its first frame the
// first card fades in; each tap fades the current card out and the next in,
// and after the last card the helper loads nextSceneName. A tap while a card
// animation runs only finishes it at once.
//
// The cards are the canvas groups on this object and below it (inactive
// ones too), in hierarchy order. Taps reach it through a graphic on its
// object or below that takes raycasts (a full-screen tap area).
//
// The back key (Escape, a phone's back button) does what a tap does, so a
// player who reaches for it on a card is not left waiting.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/CallbackList.h"
#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/PointerHandlers.h"
#include "engine/sched/Sequence.h"
#include "engine/ui/UiGroup.h"

class TransitionUI : public engine::Component, public engine::IPointerTapHandler {
    TQ_REFLECT(TransitionUI)
public:
    void OnPointerTapped(const engine::PointerEvent& event) override;
    // A tap or the back key: finishes a running card animation, else shows the next card.
    void Advance();

    std::string nextSceneName;
    // Seconds. disapearingTime is also the mask's cover time when leaving,
    // nextAppearTime its uncover time in the next scene.
    float appearingTime = 1;
    float disapearingTime = 1;
    float nextAppearTime = 1;
    std::vector<engine::Ref<engine::UiGroup>> contents;
    // The card being shown; -1 before the first.
    std::int32_t currentIndex = -1;
    engine::Sequence mySequence;
    bool isTweenComplete = true;

protected:
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::CallbackList<>::Id backKeyListener = 0;
    void ShowNextCard();
    void LoadNextScene();
    bool IsValidIndex(std::int32_t index) const;
};
