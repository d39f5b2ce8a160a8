/*
 * Steps through the canvas groups found under this object and then hands over to the scene
 * transition helper. Taps and the back key both end in Advance, which either finishes the running
 * sequence or calls ShowNextCard; currentIndex and mySequence carry the state between calls.
 * OnFirstFrame has to fill contents before an input can move the index on, which the starting
 * value -1 ensures.
 */
#include "utils/TransitionUI.h"

#include "engine/input/BackKey.h"
#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/sched/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "utils/VeskSceneTransitionHelper.h"

void TransitionUI::OnFirstFrame() {
    // Whatever the contents field was loaded with is dropped, so each card is listed once.
    contents.clear();
    for (engine::UiGroup* card : Object().FindComponentsInDescendants<engine::UiGroup>(true)) {
        card->alpha = 0;
        contents.push_back(card->SelfRef<engine::UiGroup>());
    }
    ShowNextCard();
}

void TransitionUI::OnEnabled() {
    // The handler holds a Ref, not this, so a call after the component is gone does nothing.
    backKeyListener = GetEngine().Service<engine::BackKey>().pressed.Add([self = SelfRef<TransitionUI>()] {
        if (TransitionUI* ui = self.Get()) ui->Advance();
    });
}

void TransitionUI::OnDisabled() {
    if (auto* back = GetEngine().FindService<engine::BackKey>()) back->pressed.Remove(backKeyListener);
}

void TransitionUI::OnPointerTapped(const engine::PointerEvent&) { Advance(); }

void TransitionUI::Advance() {
    if (currentIndex < 0) return;  // the first card is not up yet
    if (isTweenComplete || !mySequence.IsActive()) {
        ShowNextCard();
        return;
    }
    mySequence.Complete();
    // Replaced by an empty sequence so that the next tap finds none running and shows the next
    // card.
    mySequence = engine::Sequence();
}

void TransitionUI::ShowNextCard() {
    mySequence.Complete();
    mySequence = engine::Tweens::NewSequence();
    isTweenComplete = false;
    if (IsValidIndex(currentIndex))
        if (engine::UiGroup* card = contents[static_cast<std::size_t>(currentIndex)].Get())
            mySequence.Append(engine::UiTweens::FadeTo(*card, 0, disapearingTime));
    // With three cards, a tap on the last fades card 2 out and moves the index to 3, which is no
    // longer valid, so the branch that loads the next scene is taken.
    ++currentIndex;
    engine::Ref<TransitionUI> self = SelfRef<TransitionUI>();
    if (IsValidIndex(currentIndex)) {
        if (engine::UiGroup* card = contents[static_cast<std::size_t>(currentIndex)].Get()) {
            card->Object().SetActive(true);
            mySequence.Append(engine::UiTweens::FadeTo(*card, 1, appearingTime));
        }
    } else {
        mySequence.OnComplete([self] {
            if (TransitionUI* ui = self.Get()) ui->LoadNextScene();
        });
    }
    mySequence.OnComplete([self] {
        if (TransitionUI* ui = self.Get()) ui->isTweenComplete = true;
    });
}

void TransitionUI::LoadNextScene() {
    if (engine::Ref<VeskUtils::VeskSceneTransitionHelper> helper = VeskUtils::VeskSceneTransitionHelper::Instance())
        helper->StartLoadingScene(nextSceneName, disapearingTime, nextAppearTime);
}

bool TransitionUI::IsValidIndex(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < contents.size();
}

TQ_REGISTER_COMPONENT(TransitionUI, engine::Component) {
    type.Field("nextSceneName", &TransitionUI::nextSceneName);
    type.Field("appearingTime", &TransitionUI::appearingTime);
    type.Field("disapearingTime", &TransitionUI::disapearingTime);
    type.Field("nextAppearTime", &TransitionUI::nextAppearTime);
    type.Field("contents", &TransitionUI::contents);
    type.Field("currentIndex", &TransitionUI::currentIndex);
    type.Field("isTweenComplete", &TransitionUI::isTweenComplete);
}
