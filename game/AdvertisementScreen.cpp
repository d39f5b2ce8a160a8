/*
 * Runs one advertisement against the game clock: a frame adds to the elapsed time, then either
 * ends the showing or refreshes the countdown, skip button and animation. Finishing, skipping and
 * early destruction all meet in End, and the `ended` flag keeps the outcome from being reported
 * twice.
 */
#include "game/AdvertisementScreen.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/object/EngineContext.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"

void AdvertisementScreen::OnFirstFrame() {
    // The swing is an offset from this position, so it must be taken before the first Refresh
    // moves the transform.
    if (engine::Transform* animated = animatedRef.Get()) animatedHome = animated->LocalPosition();
    Refresh();
}

void AdvertisementScreen::OnFrame() {
    if (ended) return;
    elapsed += GetEngine().Clock().DeltaTime();
    // Tested before the skip, so a long frame that passes both limits counts as finished.
    if (elapsed >= duration) {
        End(IAdvertisingService::ShowResult::Finished);
        return;
    }
    if (autoSkip && elapsed >= skippableAfter) {
        Skip();
        return;
    }
    Refresh();
}

void AdvertisementScreen::Refresh() {
    // Rounded up: with a duration of 5 and 1.2 seconds elapsed, the 3.8 left shows as 4.
    if (engine::Text* text = countdownTextRef.Get())
        text->SetText(GetEngine().Service<engine::Localization>().GetText(RewardInKey) + " " +
                      std::to_string(static_cast<int>(std::ceil(duration - elapsed))));
    if (engine::SceneObject* skip = skipButtonRef.Get()) skip->SetActive(elapsed >= skippableAfter);
    if (engine::Transform* animated = animatedRef.Get()) {
        const float swing = std::sin(elapsed * 3.0f);
        animated->SetLocalPosition(animatedHome + engine::Vector3{220 * swing, 40 * std::sin(elapsed * 7.0f), 0});
        const float pulse = 1 + 0.15f * std::sin(elapsed * 9.0f);
        animated->SetLocalScale({pulse, pulse, 1});
    }
}

void AdvertisementScreen::Skip() {
    if (ended || elapsed < skippableAfter) return;
    End(IAdvertisingService::ShowResult::Skipped);
}

void AdvertisementScreen::End(IAdvertisingService::ShowResult result) {
    // Set before Destroy, so that the OnDestroyed it leads to does not report Failed as well.
    ended = true;
    engine::Log::Info(std::string("Advertisement: ") + ShowResultName(result));
    Object().Destroy();
    if (auto done = std::move(onEnded)) done(result);
}

void AdvertisementScreen::OnDestroyed() {
    if (!ended) End(IAdvertisingService::ShowResult::Failed);
}

TQ_REGISTER_COMPONENT(AdvertisementScreen, engine::Component) {
    type.Field("duration", &AdvertisementScreen::duration);
    type.Field("skippableAfter", &AdvertisementScreen::skippableAfter);
    type.Field("countdownTextRef", &AdvertisementScreen::countdownTextRef);
    type.Field("skipButtonRef", &AdvertisementScreen::skipButtonRef);
    type.Field("animatedRef", &AdvertisementScreen::animatedRef);
    type.Field("autoSkip", &AdvertisementScreen::autoSkip);
    type.Operation("Skip", &AdvertisementScreen::Skip);
    type.Property("Elapsed", &AdvertisementScreen::Elapsed);
}
