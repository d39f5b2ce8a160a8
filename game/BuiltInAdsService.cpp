/*
 * Stands in for an advertising network with a timer and a screen made from a template. Initialize
 * starts the delay, IsReady gates Show, and the screen's onEnded starts the delay again before the
 * caller hears the result. Requests that cannot be shown go through Fail instead.
 */
#include "game/BuiltInAdsService.h"

#include "engine/base/Log.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/object/EngineContext.h"
#include "engine/sched/Timers.h"
#include "game/AdvertisementScreen.h"

void BuiltInAdsService::Initialize(const std::string& /*gameId*/) {
    if (initialized) return;
    initialized = true;
    // Initialised at time 10 with a delay of 2, the service is ready from 12 on.
    readyAt = engine.Clock().Time() + readyDelay;
}

bool BuiltInAdsService::IsReady(const std::string& /*placementId*/) const {
    return initialized && !showing && engine.Clock().Time() >= readyAt;
}

void BuiltInAdsService::Fail(std::function<void(ShowResult)> onResult) {
    engine::Log::Info("Advertisement: failed");
    // The result never comes inside Show.
    engine::Timers::After(0, [onResult = std::move(onResult)] { onResult(ShowResult::Failed); });
}

void BuiltInAdsService::Show(const std::string& placementId, std::function<void(ShowResult)> onResult) {
    if (!IsReady(placementId) || outcome == Outcome::Fail) {
        Fail(std::move(onResult));
        return;
    }
    auto found = engine.Service<engine::TemplateLibrary>().Load(ScreenTemplate);
    engine::SceneObject* made = found ? (*found)->Instantiate() : nullptr;
    AdvertisementScreen* screen = made ? made->FindComponentInDescendants<AdvertisementScreen>() : nullptr;
    if (!screen) {
        engine::Log::Error(std::string("Advertisement: the template '") + ScreenTemplate + "' has no AdvertisementScreen" +
                           (found ? "" : ": " + found.Message()));
        if (made) made->Destroy();
        Fail(std::move(onResult));
        return;
    }
    made->KeepAcrossLoads();
    // Set only once a screen exists, since a failed attempt has no onEnded to clear it.
    showing = true;
    screen->autoSkip = outcome == Outcome::Skip;
    screen->onEnded = [this, onResult = std::move(onResult)](ShowResult result) {
        // Settled before the callback runs, so a Show made from inside it meets the new delay.
        showing = false;
        readyAt = engine.Clock().Time() + readyDelay;
        onResult(result);
    };
}
